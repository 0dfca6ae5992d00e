#pragma once

class LibBut;

// The interfaces through which the librarian's components talk to their pages.

// Presses of a LibBut and the mouse entering and leaving it.
class LibButListener
{
public:
    virtual ~LibButListener() = default;
    virtual void libButClicked (LibBut* source, int id) = 0;
    virtual void libButEntered (LibBut* source, int id) = 0;
    virtual void libButExited (LibBut* source, int id) = 0;
};

// The answer to a question of the prompt box, with the request code and tag it was asked with.
class textmsgListener
{
public:
    virtual ~textmsgListener() = default;
    virtual void textMsgOk (int requestCode, int tag) = 0;
    virtual void textMsgNo (int requestCode, int tag) = 0;
    virtual void textMsgCancel (int requestCode, int tag) = 0;
};

// The library store and its list: code 201 a row was selected (value: the record index), 202 the
// rows were rebuilt (value 100); a double click on the list.
class KivFileListener
{
public:
    virtual ~KivFileListener() = default;
    virtual void listChanged (int code, int value) = 0;
    virtual void listDoubleClicked (int, int) = 0;
};

// The category selector: 0..25 a category, 26 LIST ALL.
class CatListener
{
public:
    virtual ~CatListener() = default;
    virtual void categorySelected (int index) = 0;
};

// The preset-bank list: code 65 a row was selected, 88 and 90 right clicks after the selection
// (90 on the number or name column, 88 further right); a double click on the list.
class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;
    virtual void listChanged (int code, int value) = 0;
    virtual void listDoubleClicked (int, int) = 0;
};
