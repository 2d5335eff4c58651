// SDL2's renderers as contenders of the moving-sprites bench (bench_sprites.cpp runs this program
// as "bench_sprites_sdl2 --um sdl2gl|sdl2sw <N>"): the same picture and moves, drawn with
// SDL_RenderCopy through SDL2's OpenGL or software renderer, chosen by name, no vsync, with
// SDL2's own draw batching on. Built only where SDL2's headers are installed; a program of its
// own because SDL2 and the library's SDL 1.2 cannot share one.
#include "bench/sprites_comum.h"

#include <SDL.h>

#include <cstring>
#include <string>

using namespace spritesbench;

int main(int argc, char** argv)
{
    if (argc != 4 || strcmp(argv[1], "--um") != 0)
        return 2;
    const std::string nome = argv[2];
    const int n = atoi(argv[3]);
    if (n <= 0 || (nome != "sdl2gl" && nome != "sdl2sw"))
        return 2;
    const bool gl = nome == "sdl2gl";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, gl ? "opengl" : "software");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("\n@E SDL2: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* janela = SDL_CreateWindow("bench_sprites", 0, 0, LARGURA, ALTURA,
                                          gl ? SDL_WINDOW_OPENGL : 0);
    SDL_Renderer* r = janela ? SDL_CreateRenderer(janela, -1, gl ? SDL_RENDERER_ACCELERATED
                                                                : SDL_RENDERER_SOFTWARE)
                             : nullptr;
    SDL_RendererInfo info{};
    if (!r || SDL_GetRendererInfo(r, &info) != 0 || strcmp(info.name, gl ? "opengl" : "software")) {
        printf("\n@E SDL2: no %s renderer (%s)\n", gl ? "opengl" : "software", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    std::vector<uint8_t> px = Figura();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), LADO, LADO, 32, LADO * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    if (!t) {
        printf("\n@E SDL2: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    std::vector<Sprite> sprites = Sprites(n);
    MedeQuadros([&] {
        SDL_RenderClear(r);
        for (Sprite& e : sprites) {
            Move(e);
            const SDL_Rect d = {e.x, e.y, LADO, LADO};
            SDL_RenderCopy(r, t, nullptr, &d);
        }
        SDL_RenderPresent(r);
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    });
    SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(janela);
    SDL_Quit();
    return 0;
}
