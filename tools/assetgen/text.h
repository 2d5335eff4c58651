// Asset generator -- text rasterised from the DejaVu TrueType fonts (stb_truetype).
#ifndef ASSETGEN_TEXT_H
#define ASSETGEN_TEXT_H

#include "canvas.h"

#include <string>
#include <vector>

namespace ag {

enum class Alinha { Esquerda, Centro, Direita };

class Fonte {
public:
    // Loads a font file; ok() tells whether it worked (a message is printed otherwise).
    explicit Fonte(const std::string& arquivo);
    bool ok() const { return ok_; }
    // Width in pixels of a UTF-8 string at the given pixel height.
    float Largura(const std::string& utf8, float px) const;
    // Coverage mask (alpha only) of the string, its baseline at y, aligned on x.
    void Mascara(Imagem& m, const std::string& utf8, float x, float y, float px, Alinha a) const;

private:
    std::vector<unsigned char> dados_;
    std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
    bool ok_ = false;
};

// Shared fonts (loaded once, read-only afterwards, safe to use from several threads).
const Fonte& FonteNormal();
const Fonte& FonteNegrito();

struct EstiloTexto {
    Cor cor = Rgb(1, 1, 1);
    Cor sombra = Rgb(0, 0, 0, 0.75f);  // alpha 0: no shadow
    float desvioSombra = 2.0f;
    int desfoqueSombra = 3;
    Cor brilho = Rgb(0, 0, 0, 0);      // alpha 0: no glow
    int raioBrilho = 8;
};

// Draws a UTF-8 string on img with its baseline at y.
void Escreve(Imagem& img, const Fonte& f, const std::string& utf8, float x, float y, float px,
             Alinha a, const EstiloTexto& e = EstiloTexto{});

}  // namespace ag

#endif
