#pragma once

// Points HOME at a new temporary folder of this process alone, so that the settings and files
// that the fuzz targets write stay out of the real user's folder. The folder is removed at exit,
// after the targets' static objects have written their files on destruction (so call this before
// any of them is made).
void useTemporaryHome();
