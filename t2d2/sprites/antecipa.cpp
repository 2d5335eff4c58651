/*
 * Torvex2D 2 -- decoding pictures ahead of their loads, on a second thread.
 *
 * A program that knows which pictures it will load next names them here; one worker thread
 * decodes them in that order while the caller's thread builds and uploads the earlier ones.
 * A load then takes its decoded picture instead of decoding the file; the loads themselves,
 * their messages and the table stay on the caller's thread and in the caller's order. When
 * the worker is busy with the picture a load needs, the load decodes the next waiting one
 * itself instead of idling. Depends on the decoder of sprites.cpp (which only reads the file
 * and its own surfaces); owns the requests and the pictures decoded but not yet taken.
 */
#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_image.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace {

enum Estado { ESPERA, DECODIFICANDO, PRONTO };

struct Pedido {
    std::string arquivo;
    Estado estado;
    SDL_Surface* imagem;  /* when PRONTO: the decoded picture, null when decoding failed */
};

/* Bytes of pictures decoded and not yet taken beyond which the worker waits (a 2048 x 2048
 * picture of 32 bits is 16 MB): enough to run ahead of a whole library start-up. */
const size_t MAX_BYTES_PRONTOS = size_t(128) << 20;

std::mutex trava;
std::condition_variable mudou;
std::list<Pedido> pedidos;
std::thread trabalhador;
bool parar = false;

size_t BytesProntos()
{
    size_t n = 0;
    for (const Pedido& p : pedidos)
        if (p.estado == PRONTO && p.imagem)
            n += size_t(p.imagem->h) * p.imagem->pitch;
    return n;
}

Pedido* PrimeiroEmEspera()
{
    for (Pedido& p : pedidos)
        if (p.estado == ESPERA)
            return &p;
    return nullptr;
}

/* Decodes the request p (marked DECODIFICANDO) without the lock; stores the picture. */
void Decodifica(std::unique_lock<std::mutex>& l, Pedido* p)
{
    std::string arquivo = p->arquivo;
    l.unlock();
    SDL_Surface* s = t2d2_DecodificaArquivo(arquivo.c_str());
    l.lock();
    /* Other requests may have been taken meanwhile; a list keeps p where it is, and only a
     * load erases a request, never one that is being decoded. */
    p->imagem = s;
    p->estado = PRONTO;
    mudou.notify_all();
}

void Trabalha()
{
    std::unique_lock<std::mutex> l(trava);
    for (;;) {
        mudou.wait(l, [] { return parar || (PrimeiroEmEspera() && BytesProntos() < MAX_BYTES_PRONTOS); });
        if (parar)
            return;
        Pedido* p = PrimeiroEmEspera();
        p->estado = DECODIFICANDO;
        Decodifica(l, p);
    }
}

std::list<Pedido>::iterator Procura(const char* arquivo)
{
    for (auto it = pedidos.begin(); it != pedidos.end(); ++it)
        if (it->arquivo == arquivo)
            return it;
    return pedidos.end();
}

/* Seconds since t0, added to *total. */
void Soma(std::chrono::steady_clock::time_point t0, double* total)
{
    *total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

t2d2_TemposCarga t2d2_temposCarga;

bool T2D2_AntecipaSpriteSet(const char* arquivo)
{
    if (!arquivo || strlen(arquivo) >= size_t(T2D2_TAMANHO_APELIDO))
        return false;
    /* A loaded name is shared by its next load, which decodes nothing. Before the start the
     * table is empty: the pictures are decoded while the library starts. */
    unsigned id = inicializado ? T2D2_ProcuraSpriteSet(arquivo) : 0;
    if (id != 0 && sprites[id - 1].imagem)
        return true;
    std::lock_guard<std::mutex> l(trava);
    if (Procura(arquivo) != pedidos.end())
        return true;
    if (!trabalhador.joinable()) {
        /* The decoders start lazily and count their users without a lock: start them here,
         * before a second thread can reach them. */
        IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
        /* A program may end without stopping the library: the worker must be joined before
         * the thread object is destroyed, or the exit aborts. */
        static bool registrado = false;
        if (!registrado && atexit(t2d2_EncerraAntecipacao) == 0)
            registrado = true;
        parar = false;
        trabalhador = std::thread(Trabalha);
    }
    pedidos.push_back(Pedido{arquivo, ESPERA, nullptr});
    mudou.notify_all();
    return true;
}

bool T2D2_ArquivoPronto(const char* arquivo)
{
    if (!arquivo)
        return true;
    std::lock_guard<std::mutex> l(trava);
    auto it = Procura(arquivo);
    return it == pedidos.end() || it->estado == PRONTO;
}

SDL_Surface* t2d2_DecodificaAntecipado(const char* arquivo)
{
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> l(trava);
    auto it = Procura(arquivo);
    if (it == pedidos.end() || it->estado == ESPERA) {
        if (it != pedidos.end()) {
            pedidos.erase(it);
            mudou.notify_all();
        }
        l.unlock();
        SDL_Surface* s = t2d2_DecodificaArquivo(arquivo);
        Soma(t0, &t2d2_temposCarga.decodificando);
        return s;
    }
    while (it->estado != PRONTO) {
        /* The worker decodes this one: decode the next waiting picture meanwhile. */
        Pedido* outro = PrimeiroEmEspera();
        if (outro) {
            const auto t1 = std::chrono::steady_clock::now();
            outro->estado = DECODIFICANDO;
            Decodifica(l, outro);
            Soma(t1, &t2d2_temposCarga.adiantando);
        } else {
            mudou.wait(l);
        }
    }
    SDL_Surface* s = it->imagem;
    pedidos.erase(it);
    mudou.notify_all();
    l.unlock();
    /* SDL keeps its error text per thread: a failed decode is repeated here, so that the load's
     * message carries this thread's text, as without the worker. */
    if (!s)
        s = t2d2_DecodificaArquivo(arquivo);
    Soma(t0, &t2d2_temposCarga.esperando);
    return s;
}

void t2d2_EncerraAntecipacao()
{
    {
        std::lock_guard<std::mutex> l(trava);
        parar = true;
        mudou.notify_all();
    }
    if (trabalhador.joinable())
        trabalhador.join();
    /* Only decoded pictures are left: every decode has finished. */
    for (Pedido& p : pedidos)
        if (p.imagem)
            SDL_FreeSurface(p.imagem);
    pedidos.clear();
    parar = false;
}
