// Test support for the library: display, start, read-back, scripted input, output capture.
#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace t2d2test {

// Opens a "teste" window of the given size with the OpenGL drawing mode.
bool IniciaGL(unsigned largura, unsigned altura)
{
    return T2D2_Inicia(largura, altura, T2D2_JANELA, T2D2_DESENHO_OPENGL, "teste");
}

// The same window with the default drawing mode, whose frames LePixel and LeQuadro read from the
// video surface.
bool IniciaSoftware(unsigned largura, unsigned altura)
{
    return T2D2_Inicia(largura, altura, T2D2_JANELA, T2D2_DESENHO_PADRAO, "teste");
}

void Encerra()
{
    // The frame hook and any queued events are removed before shutting down, so the next test does
    // not inherit this test's script or callback.
    Roteiro::Atual().Remove();
    if (inicializado)
        T2D2_Encerra();
}

std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << ")";
}

static Pixel PixelSoftware(int x, int y)
{
    // A missing screen or a point outside it gives opaque black instead of a read outside the
    // surface.
    Pixel p{0, 0, 0, 255};
    SDL_Surface* s = screen;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h)
        return p;
    SDL_LockSurface(s);
    // Rows are addressed by pitch, which can be larger than w times the bytes per pixel.
    const Uint8* linha = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 v = 0;
    switch (s->format->BytesPerPixel) {
    case 4: v = reinterpret_cast<const Uint32*>(linha)[x]; break;
    case 2: v = reinterpret_cast<const Uint16*>(linha)[x]; break;
    case 1: v = linha[x]; break;
    default: {
        // For a 3-byte pixel, the byte at the lowest address becomes the lowest byte: bytes 10 20
        // 30 give 0x302010, which SDL_GetRGB then decodes with the surface's masks.
        const Uint8* b = linha + x * 3;
        v = b[0] | (b[1] << 8) | (b[2] << 16);
    }
    }
    SDL_UnlockSurface(s);
    SDL_GetRGB(v, s->format, &p.r, &p.g, &p.b);
    return p;
}

Pixel LePixel(int x, int y)
{
    // The software back-end is read straight from the video surface.
    if (render != T2D2_DESENHO_OPENGL)
        return PixelSoftware(x, y);
    Pixel p{0, 0, 0, 255};
    if (!screen)
        return p;
    Uint8 rgba[4] = {0, 0, 0, 0};
    t2d2gl_Descarrega();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL rows count from the bottom, so screen row y is GL row h-1-y: on a 768-high screen, y 0
    // reads GL row 767.
    glReadPixels(x, screen->h - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    p.r = rgba[0];
    p.g = rgba[1];
    p.b = rgba[2];
    return p;
}

std::vector<Uint8> LeQuadro()
{
    std::vector<Uint8> out;
    if (!screen)
        return out;
    int w = screen->w, h = screen->h;
    out.resize(size_t(w) * h * 3);
    if (render == T2D2_DESENHO_OPENGL) {
        std::vector<Uint8> gl(size_t(w) * h * 3);
        t2d2gl_Descarrega();
        glReadBuffer(GL_BACK);
        // With pack alignment 1, each row is exactly w*3 bytes and fills the w*h*3 buffer. With
        // the default of 4, a width of 1023 would pad each row to 3072 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, gl.data());
        // GL row h-1-y is copied to output row y, so the output rows run from the top.
        for (int y = 0; y < h; ++y)
            std::copy(gl.begin() + size_t(h - 1 - y) * w * 3, gl.begin() + size_t(h - y) * w * 3,
                      out.begin() + size_t(y) * w * 3);
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Pixel p = PixelSoftware(x, y);
                Uint8* o = &out[(size_t(y) * w + x) * 3];
                o[0] = p.r;
                o[1] = p.g;
                o[2] = p.b;
            }
    }
    return out;
}

Roteiro& Roteiro::Atual()
{
    // There is one Roteiro per process, which the argument-less static hook Gancho reaches through
    // this function.
    static Roteiro r;
    return r;
}

void Roteiro::Instala()
{
    // Frame 0 is the next T2D2_Sincroniza after this call. aCadaQuadro is cleared here, so it must
    // be set after Instala.
    quadro_ = 0;
    eventos_.clear();
    aCadaQuadro = nullptr;
    T2D2_DefineSincronizaUsuario(&Roteiro::Gancho);
}

void Roteiro::Remove()
{
    T2D2_DefineSincronizaUsuario(nullptr);
    eventos_.clear();
    aCadaQuadro = nullptr;
}

void Roteiro::Gancho()
{
    Roteiro& r = Atual();
    // The post-increment gives the first hook call frame 0 and leaves the counter at 1.
    int q = r.quadro_++;
    if (r.aCadaQuadro)
        r.aCadaQuadro(q);
    // Events for frame q are pushed in the order they were queued, then erased, so each is pushed
    // once. An event queued for a frame already past is never pushed.
    auto faixa = r.eventos_.equal_range(q);
    for (auto it = faixa.first; it != faixa.second; ++it)
        SDL_PushEvent(&it->second);
    r.eventos_.erase(faixa.first, faixa.second);
}

void Roteiro::Evento(int quadro, const SDL_Event& e)
{
    eventos_.emplace(quadro, e);
}

static SDL_Event EventoTecla(Uint8 tipo, SDLKey tecla, SDLMod mod)
{
    // Zero-initialised, so the fields not set here, such as the scancode and unicode, are 0.
    SDL_Event e{};
    e.type = tipo;
    e.key.type = tipo;
    e.key.state = tipo == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = tecla;
    e.key.keysym.mod = mod;
    return e;
}

void Roteiro::TeclaDesce(int quadro, SDLKey tecla, SDLMod mod)
{
    Evento(quadro, EventoTecla(SDL_KEYDOWN, tecla, mod));
}

void Roteiro::TeclaSobe(int quadro, SDLKey tecla, SDLMod mod)
{
    Evento(quadro, EventoTecla(SDL_KEYUP, tecla, mod));
}

void Roteiro::Toque(int quadro, SDLKey tecla, int duracao)
{
    TeclaDesce(quadro, tecla);
    // With duracao 1, the key goes down in frame 5 and up in frame 6. With duracao 0, both events
    // land in the same frame, down first.
    TeclaSobe(quadro + duracao, tecla);
}

void Roteiro::MouseMove(int quadro, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    // Coordinates are cut to Uint16: -1 becomes 65535.
    e.motion.x = Uint16(x);
    e.motion.y = Uint16(y);
    Evento(quadro, e);
}

void Roteiro::MouseBotao(int quadro, Uint8 botao, bool desce, int x, int y)
{
    SDL_Event e{};
    e.type = desce ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.button = botao;
    e.button.state = desce ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    Evento(quadro, e);
}

void Roteiro::Fecha(int quadro)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.type = SDL_QUIT;
    Evento(quadro, e);
}

void CapturaSaida::Comeca()
{
    // Text buffered earlier is flushed to the real output first, so it does not end up in the
    // capture.
    fflush(stdout);
    arquivo_ = tmpfile();
    if (!arquivo_)
        return;
    // A copy of the original descriptor is kept, and descriptor 1 is pointed at the temporary
    // file, which also catches writes that bypass stdio. If tmpfile failed, nothing is redirected
    // and Termina returns "".
    salvo_ = dup(STDOUT_FILENO);
    dup2(fileno(arquivo_), STDOUT_FILENO);
}

std::string CapturaSaida::Termina()
{
    std::string texto;
    if (!arquivo_)
        return texto;
    // Output still buffered must reach the file before descriptor 1 is restored.
    fflush(stdout);
    dup2(salvo_, STDOUT_FILENO);
    close(salvo_);
    salvo_ = -1;
    rewind(arquivo_);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, arquivo_)) > 0)
        texto.append(buf, n);
    fclose(arquivo_);
    arquivo_ = nullptr;
    return texto;
}

CapturaSaida::~CapturaSaida()
{
    // Restores standard output when Termina was never called, for example after a failed ASSERT
    // left the test early.
    if (arquivo_)
        Termina();
}

std::string PastaTestdata()
{
    const char* e = getenv("ZENTRIVO_TESTDATA");
    // An empty variable counts as unset and falls back to the built-in folder.
    if (e && *e)
        return e;
    return ZENTRIVO_TESTDATA_DEFAULT;
}

std::string FaltaTestdata(const std::string& sub)
{
    const std::string pasta = PastaTestdata() + "/" + sub;
    struct stat info;
    // A plain file of that name counts as missing.
    if (stat(pasta.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return "";
    return "conformance data not found at " + pasta +
           ": set ZENTRIVO_TESTDATA to the testdata folder to run this test";
}

}  // namespace t2d2test
