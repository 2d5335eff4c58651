/* Windows (mingw-w64, for the tests only): the few POSIX calls the tests make that Windows'
 * C runtime names differently or lacks: setenv/unsetenv (through _putenv_s) and mkdtemp
 * (through _mktemp_s and _mkdir), mkdir with a mode (ignored) and sysconf for the number of
 * processors. Forced into every test unit of the Windows build; the library
 * and the game never see it.
 * Limits: setenv's "do not overwrite" is honoured; an empty value removes the variable, as
 * Windows has no empty environment variables. */
#ifndef T2D2_TESTE_POSIX_WINDOWS_H
#define T2D2_TESTE_POSIX_WINDOWS_H

#include <direct.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>

static inline int setenv(const char* nome, const char* valor, int substitui)
{
    if (!substitui && getenv(nome))
        return 0;
    return _putenv_s(nome, valor) == 0 ? 0 : -1;
}

static inline int unsetenv(const char* nome)
{
    return _putenv_s(nome, "") == 0 ? 0 : -1;
}

static inline char* mkdtemp(char* modelo)
{
    if (_mktemp_s(modelo, strlen(modelo) + 1) != 0 || _mkdir(modelo) != 0)
        return NULL;
    return modelo;
}

#ifdef __cplusplus
static inline int mkdir(const char* pasta, unsigned)
{
    return _mkdir(pasta);
}
#endif

#define _SC_NPROCESSORS_ONLN 84
static inline long sysconf(int nome)
{
    const char* n = getenv("NUMBER_OF_PROCESSORS");
    return nome == _SC_NPROCESSORS_ONLN && n ? atol(n) : -1;
}

#endif
