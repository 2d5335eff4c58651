// Test fixtures: a private temporary folder, pictures written from pixels made in the test, an
// independent decode to compare loaded pictures with, the sprite table as seen from outside, and
// a start and shutdown of the library that keep its log lines out of the test's output.
// The stb image writer and reader are compiled in fixtures.cpp, once per test program: a test
// writes and reads pictures through these functions, never through stb directly.
#ifndef T2D2TEST_FIXTURES_H
#define T2D2TEST_FIXTURES_H

#include "t2d2/torvex2d2.h"

#include <functional>
#include <string>
#include <vector>

namespace t2d2test {

// A folder of its own under /tmp, made when constructed and removed with all it holds when
// destroyed. A folder that cannot be made fails the running test.
class PastaTemp {
public:
    explicit PastaTemp(const char* prefixo = "t2d2test");
    ~PastaTemp();
    PastaTemp(const PastaTemp&) = delete;
    PastaTemp& operator=(const PastaTemp&) = delete;

    // Removes the folder and its contents now; true when it is gone.
    bool Remove();
    const std::string& Caminho() const { return caminho_; }
    // The path of the file nome inside the folder.
    std::string operator/(const std::string& nome) const { return caminho_ + "/" + nome; }

private:
    std::string caminho_;
};

// The bytes of s with every one outside printable ASCII, and the backslash, written as \xHH:
// log text compared in a form that shows its Latin-1 bytes.
std::string Hex(const std::string& s);

// Writes px, w x h pixels of canais bytes each (3: RGB, 4: RGBA) in rows from the top, as a PNG
// file; false when it cannot be written.
bool GravaPNG(const std::string& caminho, int w, int h, int canais, const std::vector<Uint8>& px);
// Writes px like GravaPNG, as a TGA file: a format with no signature, known by its extension.
bool GravaTGA(const std::string& caminho, int w, int h, int canais, const std::vector<Uint8>& px);
// Writes px, w x h 16-bit RGB 5-6-5 pixels in rows from the top, as a 16-bit BMP with bit
// fields: a picture kept at 16 bits, which SDL_SaveBMP would widen to 24 with its own rounding.
bool GravaBMP565(const std::string& caminho, int w, int h, const std::vector<Uint16>& px);
// Writes rgb, w x h RGB pixels, as a baseline JPEG of the given quality (1 to 100).
bool GravaJPEG(const std::string& caminho, int w, int h, const std::vector<Uint8>& rgb,
               int qualidade);
// The pixels of a w x h picture with canais bytes each, pixel (x, y) taken from cor(x, y) as
// 0xRRGGBBAA (an RGB picture keeps the top three bytes).
std::vector<Uint8> Pixels(int w, int h, const std::function<Uint32(int, int)>& cor,
                          int canais = 4);
// Writes a PNG of w x h whose pixel (x, y) is cor(x, y) as 0xRRGGBBAA.
bool GravaFigura(const std::string& caminho, int w, int h,
                 const std::function<Uint32(int, int)>& cor, int canais = 4);

// Decodes a picture file with a decoder independent of SDL_image, as RGBA bytes in rows from the
// top; empty (and *w, *h 0) when that decoder cannot read it.
std::vector<Uint8> DecodificaRGBA(const std::string& caminho, int* w, int* h);

// One entry of the sprite table as seen from outside, to tell whether a call changed it.
struct EstadoSprite {
    std::string apelido;
    SDL_Surface* imagem;
    unsigned usuarios;
    bool operator==(const EstadoSprite& o) const
    {
        return apelido == o.apelido && imagem == o.imagem && usuarios == o.usuarios;
    }
};
// Every entry of the sprite table, in order.
std::vector<EstadoSprite> TabelaSprites();

// Starts the library like IniciaGL() (or IniciaSoftware() for any other drawing mode) with what
// it logs captured and dropped; false when it did not start.
bool IniciaEmSilencio(int desenho = T2D2_DESENHO_OPENGL);
// Encerra() with what the library logs captured and dropped.
void EncerraEmSilencio();

}  // namespace t2d2test

#endif
