/*
 * Torvex2D 2 -- decoding ahead in the browser: the page's workers decode, in the order named.
 *
 * A page gets threads only when it is served cross-origin isolated, which a plain static host
 * does not do; the browser flavour therefore has no decoding thread of its own. The page decodes
 * its preloaded pictures in workers with the browser's decoders (carga_web.js); naming a picture
 * ahead moves it to the front of their queue, with the same answers as natively, and its load
 * waits for it. A picture the page does not hold is decoded at the load on the caller's thread,
 * as the native library does whenever its worker has not begun a picture.
 */
#include "t2d2/t2d2_internal.h"

#include <emscripten.h>

#include <chrono>
#include <cstring>

t2d2_TemposCarga t2d2_temposCarga;

bool T2D2_AntecipaSpriteSet(const char* arquivo)
{
    if (!arquivo || strlen(arquivo) >= size_t(T2D2_TAMANHO_APELIDO))
        return false;
    EM_ASM({
        if (Module.t2d2Antecipa)
            Module.t2d2Antecipa(UTF8ToString($0));
    }, arquivo);
    return true;
}

bool T2D2_ArquivoPronto(const char* arquivo)
{
    if (!arquivo)
        return true;
    return EM_ASM_INT({
        var nome = UTF8ToString($0);
        return (Module.t2d2Pendente && Module.t2d2Pendente(nome)) ||
               (Module.t2d2Decodificando && Module.t2d2Decodificando(nome)) ? 0 : 1;
    }, arquivo) != 0;
}

SDL_Surface* t2d2_DecodificaAntecipado(const char* arquivo)
{
    const auto t0 = std::chrono::steady_clock::now();
    SDL_Surface* s = t2d2_DecodificaArquivo(arquivo);
    t2d2_temposCarga.decodificando +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return s;
}

void t2d2_EncerraAntecipacao()
{
}
