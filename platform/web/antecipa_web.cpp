/*
 * Torvex2D 2 -- decoding ahead in the browser: accepted, and done at the load.
 *
 * A page gets threads only when it is served cross-origin isolated, which a plain static host
 * does not do; the browser flavour therefore has no worker. Naming a picture ahead is accepted
 * as natively (the same answers), and its load decodes it on the caller's thread, which the
 * native library also does whenever the worker has not begun a picture.
 */
#include "t2d2/t2d2_internal.h"

#include <chrono>
#include <cstring>

t2d2_TemposCarga t2d2_temposCarga;

bool T2D2_AntecipaSpriteSet(const char* arquivo)
{
    return arquivo && strlen(arquivo) < size_t(T2D2_TAMANHO_APELIDO);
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
