/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Put in front of each HTS Engine source when it is built for Windows (build-windows-qt.sh).
 * The engine opens the voice with fopen, which on Windows reads the name in the ANSI code page, so
 * a voice under a folder named in another script (the program's own folder is ミロカサ) would not
 * open. Here fopen takes the name as UTF-8, which is what the program hands it. */
#ifndef MIROKASA_HTSENGINE_UTF8_PATHS_H
#define MIROKASA_HTSENGINE_UTF8_PATHS_H

#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

static FILE *mirokasa_fopen_utf8(const char *name, const char *mode)
{
    wchar_t wideMode[8];
    int nameLength = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name, -1, NULL, 0);
    if (nameLength <= 0 || MultiByteToWideChar(CP_UTF8, 0, mode, -1, wideMode,
                                               (int)(sizeof wideMode / sizeof *wideMode)) <= 0)
        return NULL;
    wchar_t *wideName = (wchar_t *)malloc(sizeof(wchar_t) * (size_t)nameLength);
    if (wideName == NULL)
        return NULL;
    MultiByteToWideChar(CP_UTF8, 0, name, -1, wideName, nameLength);
    FILE *file = _wfopen(wideName, wideMode);
    free(wideName);
    return file;
}
#define fopen mirokasa_fopen_utf8

#endif
