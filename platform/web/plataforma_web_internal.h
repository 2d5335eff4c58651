/*
 * Torvex2D 2 -- the browser's platform layer, as every unit of the browser flavour sees it.
 *
 * The browser's SDL 1.2 emulation lacks some calls the library makes and gets others wrong
 * (file streams that are only numbers, a mixer without fades, loop counts, its own format or
 * a pan on a sound that is still decoding). The browser build compiles every unit with this
 * header first: it includes SDL as the units would, then routes those calls to the layer
 * (plataforma_web.cpp, torvexaudio2_web.cpp), so the library's own sources stay exactly those
 * of the native flavours. Nothing here exists in a native build.
 */
#ifndef T2D2_PLATAFORMA_WEB_H
#define T2D2_PLATAFORMA_WEB_H

#ifdef __EMSCRIPTEN__

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>
#include <SDL/SDL_mixer.h>

/* SDL 1.2's swap-interval attribute; the emulation's newer headers lack it, and the page's
 * presentation is paced by the browser anyway. */
#ifndef SDL_GL_SWAP_CONTROL
#define SDL_GL_SWAP_CONTROL SDL_GL_RETAINED_BACKING
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Files (plataforma_web.cpp) ------------------------------------------------------------
 * The emulation's streams are table numbers that only its own loaders understand; the library
 * reads files through SDL's stream calls, so the browser gets real streams over stdio. */
SDL_RWops* t2d2web_RWFromFile(const char* arquivo, const char* modo);

/* ---- Events (plataforma_web.cpp) -----------------------------------------------------------
 * The emulation numbers its event types as SDL 2 does (a key going down is 0x300), and the
 * library's key handling takes the type as SDL 1.2's byte; events reach the library renumbered
 * as SDL 1.2 numbers them. */
int t2d2web_PollEvent(SDL_Event* evento);

/* ---- Subsystems (plataforma_web.cpp) -------------------------------------------------------
 * The emulation says every subsystem is started, and starting one does not start it (only
 * SDL_Init listens to the keyboard); the layer starts SDL once and keeps SDL 1.2's account of
 * which subsystems are up, which the library's starts and stops rely on. */
int t2d2web_Init(Uint32 subsistemas);
int t2d2web_InitSubSystem(Uint32 subsistemas);
void t2d2web_QuitSubSystem(Uint32 subsistemas);
Uint32 t2d2web_WasInit(Uint32 subsistemas);
void t2d2web_Quit(void);

/* ---- Joysticks (plataforma_web.js) ---------------------------------------------------------
 * The emulation counts the browser's empty pad slots as joysticks and gives no pad a hat; the
 * layer lists only the pads present and gives a standard pad its D-pad as hat 0. */
int t2d2web_JoystickNumHats(SDL_Joystick* joystick);
Uint8 t2d2web_JoystickGetHat(SDL_Joystick* joystick, int hat);

/* ---- OpenGL (plataforma_web.cpp): the emulation's immediate mode lacks two of its modes. */
void t2d2web_glBegin(unsigned modo);

/* ---- Surfaces (plataforma_web.cpp) ---------------------------------------------------------
 * In OpenGL mode the emulation drops a loaded picture's canvas, and then locking throws,
 * unlocking aborts and converting draws from nothing; its fills draw on a canvas only, its
 * colours ignore the surface's masks, and it cannot save. The layer keeps every surface but the
 * screen in memory, as SDL does, and mirrors what it writes onto the surface's canvas. */
int t2d2web_LockSurface(SDL_Surface* s);
void t2d2web_UnlockSurface(SDL_Surface* s);
SDL_Surface* t2d2web_ConvertSurface(SDL_Surface* s, const SDL_PixelFormat* formato, Uint32 flags);
int t2d2web_FillRect(SDL_Surface* s, SDL_Rect* r, Uint32 cor);
int t2d2web_SaveBMP_RW(SDL_Surface* s, SDL_RWops* rw, int libera);

/* ---- The program's end (plataforma_web.cpp) ------------------------------------------------
 * A program that waited on frames returns from main long after the page started it, and the
 * page never hears of that return; as SDL's own headers do on some systems, main is renamed,
 * and the layer's main tells the page the program's result (the page then says it has ended). */
int t2d2web_main(int argc, char** argv);
int t2d2web_IMG_isJPG(SDL_RWops* rw);
int t2d2web_IMG_isPNG(SDL_RWops* rw);

/* ---- Pictures (plataforma_web.cpp, carga_web.js) ------------------------------------------
 * The emulation decodes with stb_image inside the program, one picture after another on the
 * page's main thread. The page decodes its preloaded pictures with the browser's decoders in
 * workers while the program starts; a load waits for its picture (the page answers meanwhile)
 * and takes its pixels, as a surface of the emulation's own format. Other files are decoded as
 * before. */
SDL_Surface* t2d2web_IMG_Load(const char* arquivo);
/* Such a picture's pixels stay in memory, and so do its conversion's: locking reads nothing
 * back from a canvas, and the canvas is written once, when first drawn from. */
SDL_Surface* t2d2web_DisplayFormatAlpha(SDL_Surface* s);

/* ---- Audio (torvexaudio2_web.cpp) ---------------------------------------------------------- */
int t2d2web_Mix_OpenAudio(int frequencia, Uint16 formato, int canais, int amostras);
void t2d2web_Mix_CloseAudio(void);
int t2d2web_Mix_QuerySpec(int* frequencia, Uint16* formato, int* canais);
int t2d2web_Mix_AllocateChannels(int canais);
Mix_Chunk* t2d2web_Mix_LoadWAV_RW(SDL_RWops* rw, int libera);
Mix_Music* t2d2web_Mix_LoadMUS(const char* arquivo);
int t2d2web_Mix_PlayChannelTimed(int canal, Mix_Chunk* amostra, int vezes, int ms);
int t2d2web_Mix_SetPanning(int canal, Uint8 esquerda, Uint8 direita);
int t2d2web_Mix_FadeOutChannel(int canal, int ms);
int t2d2web_Mix_PlayMusic(Mix_Music* musica, int vezes);
int t2d2web_Mix_FadeOutMusic(int ms);
int t2d2web_Mix_VolumeChunk(Mix_Chunk* amostra, int volume);
int t2d2web_SDL_BuildAudioCVT(SDL_AudioCVT* cvt, Uint16 formatoOrigem, Uint8 canaisOrigem,
                              int taxaOrigem, Uint16 formatoDestino, Uint8 canaisDestino,
                              int taxaDestino);

#ifdef __cplusplus
}
#endif

#ifndef T2D2WEB_CAMADA
#define main t2d2web_main
#define glBegin t2d2web_glBegin
#define SDL_PollEvent t2d2web_PollEvent
#define SDL_Init t2d2web_Init
#define SDL_InitSubSystem t2d2web_InitSubSystem
#define SDL_QuitSubSystem t2d2web_QuitSubSystem
#define SDL_WasInit t2d2web_WasInit
#define SDL_Quit t2d2web_Quit
#define T2D2WEB_QUIT 12
#define T2D2WEB_KEYDOWN 2
#define T2D2WEB_KEYUP 3
#define T2D2WEB_MOUSEMOTION 4
#define T2D2WEB_MOUSEBUTTONDOWN 5
#define T2D2WEB_MOUSEBUTTONUP 6
#define T2D2WEB_JOYHATMOTION 9
#define T2D2WEB_JOYBUTTONDOWN 10
#define T2D2WEB_JOYBUTTONUP 11
#define SDL_QUIT T2D2WEB_QUIT
#define SDL_KEYDOWN T2D2WEB_KEYDOWN
#define SDL_KEYUP T2D2WEB_KEYUP
#define SDL_MOUSEMOTION T2D2WEB_MOUSEMOTION
#define SDL_MOUSEBUTTONDOWN T2D2WEB_MOUSEBUTTONDOWN
#define SDL_MOUSEBUTTONUP T2D2WEB_MOUSEBUTTONUP
#define SDL_JOYHATMOTION T2D2WEB_JOYHATMOTION
#define SDL_JOYBUTTONDOWN T2D2WEB_JOYBUTTONDOWN
#define SDL_JOYBUTTONUP T2D2WEB_JOYBUTTONUP
#define SDL_RWFromFile t2d2web_RWFromFile
#define SDL_LockSurface t2d2web_LockSurface
#define SDL_UnlockSurface t2d2web_UnlockSurface
#define SDL_ConvertSurface t2d2web_ConvertSurface
#define SDL_FillRect t2d2web_FillRect
#define SDL_SaveBMP_RW t2d2web_SaveBMP_RW
#define IMG_Load t2d2web_IMG_Load
#define SDL_JoystickNumHats t2d2web_JoystickNumHats
#define SDL_JoystickGetHat t2d2web_JoystickGetHat
#define SDL_DisplayFormatAlpha t2d2web_DisplayFormatAlpha
#define IMG_isJPG t2d2web_IMG_isJPG
#define IMG_isPNG t2d2web_IMG_isPNG
#define Mix_OpenAudio t2d2web_Mix_OpenAudio
#define Mix_CloseAudio t2d2web_Mix_CloseAudio
#define Mix_QuerySpec t2d2web_Mix_QuerySpec
#define Mix_AllocateChannels t2d2web_Mix_AllocateChannels
#define Mix_LoadWAV_RW t2d2web_Mix_LoadWAV_RW
#define Mix_LoadMUS t2d2web_Mix_LoadMUS
#define Mix_PlayChannelTimed t2d2web_Mix_PlayChannelTimed
#define Mix_SetPanning t2d2web_Mix_SetPanning
#define Mix_FadeOutChannel t2d2web_Mix_FadeOutChannel
#define Mix_PlayMusic t2d2web_Mix_PlayMusic
#define Mix_FadeOutMusic t2d2web_Mix_FadeOutMusic
#define Mix_VolumeChunk t2d2web_Mix_VolumeChunk
#define SDL_BuildAudioCVT t2d2web_SDL_BuildAudioCVT
#undef Mix_PlayChannel
#define Mix_PlayChannel(canal, amostra, vezes) t2d2web_Mix_PlayChannelTimed(canal, amostra, vezes, -1)
#endif

/* The back-ends' starts, wrapped in the core only: the layer completes what the
 * back-end leaves out in a browser (see plataforma_web.cpp). */
#ifdef T2D2WEB_NUCLEO
#define T2D2SDL_Inicia t2d2web_IniciaSoftware
#define T2D2GL_Inicia t2d2web_IniciaOpenGL
#endif

#endif /* __EMSCRIPTEN__ */
#endif
