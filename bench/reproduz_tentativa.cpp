// Draws a recorded attempt again (the file bench_game writes with ZENTRIVO_GRAVA_TENTATIVA) and
// hands over each frame's pixels, so that the same frames drawn natively and in the browser can
// be compared (tests/web/pixels.mjs does). The same source is built for both.
//   reproduz_tentativa <recording> <gl|sw> <output folder>   natively: one RGB file per frame,
//                                                             quadro_<n>.rgb, rows from the top
//   in the page: the recording is fetched from tentativa.txt beside the page, the back-end is
//   the page's ?gl choice (software by default, as the game's page draws), and each frame's
//   RGB bytes are appended to Module.t2d2Telas.
// Run from the folder that holds rsrc/ (natively the build folder).
#include "t2d2/torvex2d2.h"
#include "t2d2/t2d2_sprite.h"
#include "t2d2/t2d2_internal.h"

#include <SDL/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

const int LARGURA = 1024, ALTURA = 768;

// The screen as RGB rows from the top: read back from OpenGL, or from the software surface.
std::vector<Uint8> LeTela(bool gl)
{
    std::vector<Uint8> rgb(size_t(LARGURA) * ALTURA * 3);
    if (gl) {
        // RGBA: the one read-back format WebGL guarantees.
        std::vector<Uint8> px(size_t(LARGURA) * ALTURA * 4);
        t2d2gl_Descarrega();
        glReadPixels(0, 0, LARGURA, ALTURA, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        for (int y = 0; y < ALTURA; ++y)
            for (int x = 0; x < LARGURA; ++x)
                memcpy(&rgb[(size_t(y) * LARGURA + x) * 3],
                       &px[(size_t(ALTURA - 1 - y) * LARGURA + x) * 4], 3);
        return rgb;
    }
    SDL_Surface* s = SDL_GetVideoSurface();
    SDL_LockSurface(s);
    const SDL_PixelFormat* f = s->format;
    for (int y = 0; y < ALTURA; ++y)
        for (int x = 0; x < LARGURA; ++x) {
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch +
                             x * f->BytesPerPixel;
            Uint32 v = 0;
            memcpy(&v, p, f->BytesPerPixel);
            Uint8* d = &rgb[(size_t(y) * LARGURA + x) * 3];
            SDL_GetRGB(v, const_cast<SDL_PixelFormat*>(f), &d[0], &d[1], &d[2]);
        }
    SDL_UnlockSurface(s);
    return rgb;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef __EMSCRIPTEN__
    const bool gl = EM_ASM_INT({ return location.search.indexOf('gl') >= 0 ? 1 : 0; });
    const std::string gravacao = "/tentativa.txt", saida;
    emscripten_wget("tentativa.txt", gravacao.c_str());  // a missing file is met below
#else
    if (argc < 4) {
        fprintf(stderr, "usage: reproduz_tentativa <recording> <gl|sw> <output folder>\n");
        return 2;
    }
    const std::string gravacao = argv[1], saida = argv[3];
    const bool gl = std::string(argv[2]) == "gl";
#endif
    std::ifstream f(gravacao);
    if (!f) {
        fprintf(stderr, "cannot read %s\n", gravacao.c_str());
        return 1;
    }
    if (!T2D2_Inicia(LARGURA, ALTURA, T2D2_JANELA, gl ? T2D2_DESENHO_OPENGL : T2D2_DESENHO_PADRAO,
                     "reproduz_tentativa"))
        return 1;
    std::map<unsigned, unsigned> ids;  // recorded handle -> this run's
    int quadro = -1, quadros = 0;
    // Per frame: from its first line to its pixels read back (which waits for the drawing).
    std::vector<double> tempos;
    auto inicio = std::chrono::steady_clock::now();
    bool ok = true;
    auto termina = [&] {
        if (quadro < 0)
            return;
        std::vector<Uint8> rgb = LeTela(gl);
        tempos.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
                .count());
#ifdef __EMSCRIPTEN__
        EM_ASM({
            Module.t2d2Telas = Module.t2d2Telas || [];
            Module.t2d2Telas.push({quadro : $0, rgb : HEAPU8.slice($1, $1 + $2)});
        }, quadro, rgb.data(), int(rgb.size()));
#else
        std::string nome = saida + "/quadro_" + std::to_string(quadro) + ".rgb";
        FILE* o = fopen(nome.c_str(), "wb");
        ok = o && fwrite(rgb.data(), 1, rgb.size(), o) == rgb.size() && ok;
        if (o)
            fclose(o);
#endif
        ++quadros;
        T2D2_Sincroniza(T2D2_FPS_PADRAO);
    };
    for (std::string linha; ok && std::getline(f, linha);) {
        std::istringstream l(linha);
        std::string tipo;
        l >> tipo;
        if (tipo == "Q") {
            termina();
            l >> quadro;
            inicio = std::chrono::steady_clock::now();
        } else if (tipo == "L") {
            T2D2_LimpaTela();
        } else if (tipo == "S") {
            unsigned id;
            int w, h;
            std::string nome;
            l >> id >> w >> h >> nome;
            if (!ids.count(id))
                ids[id] = T2D2_CarregaSpriteSet(nome.c_str(), w, h);
            ok = ids[id] != 0;
        } else if (tipo == "D") {
            unsigned id, i;
            int x, y;
            l >> id >> i >> x >> y;
            T2D2_DesenhaSprite(ids[id], i, x, y);
        } else if (tipo == "E") {
            unsigned id, i;
            int x[4], y[4], c[4];
            l >> id >> i >> x[0] >> x[1] >> x[2] >> x[3] >> y[0] >> y[1] >> y[2] >> y[3] >> c[0] >>
                c[1] >> c[2] >> c[3];
            T2D2_DesenhaSpriteEfeito(ids[id], i, x, y, Uint8(c[0]), Uint8(c[1]), Uint8(c[2]),
                                     Uint8(c[3]));
        }
    }
    if (ok)
        termina();
    T2D2_Encerra();
    // The first frame also uploads every set (OpenGL textures): the rest are the steady cost.
    std::vector<double> v(tempos.begin() + (tempos.size() > 1 ? 1 : 0), tempos.end());
    std::sort(v.begin(), v.end());
    const double mediana = v.empty() ? 0 : v[v.size() / 2], maior = v.empty() ? 0 : v.back();
    printf("reproduz_tentativa: %d frames drawn (%s), drawing and read-back per frame after the "
           "first: median %.1f ms, largest %.1f ms%s\n",
           quadros, gl ? "OpenGL" : "software", mediana, maior,
           ok ? "" : "; stopped: a set did not load or a frame was not written");
#ifdef __EMSCRIPTEN__
    EM_ASM({
        Module.t2d2TempoMediana = $1;
        Module.t2d2TempoMaior = $2;
        Module.t2d2Reproduzidos = $0;
    }, ok ? quadros : -1, mediana, maior);
#endif
    return ok ? 0 : 1;
}
