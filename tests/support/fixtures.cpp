// Test fixtures: temporary folder, picture files, reference decode, sprite table, silent start.
// The one place per test program where the stb image writer and reader are compiled.
#include "fixtures.h"

#include "harness.h"

#include "t2d2/t2d2_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace t2d2test {

// mkdtemp fills in the six X's in place, so the template must be a writable string. On failure
// caminho_ stays empty, Remove then does nothing, and the test gets a non-fatal failure.
PastaTemp::PastaTemp(const char* prefixo)
{
    std::string modelo = std::string("/tmp/") + prefixo + ".XXXXXX";
    if (mkdtemp(&modelo[0]))
        caminho_ = modelo;
    else
        ADD_FAILURE() << "could not make a temporary folder " << modelo;
}

PastaTemp::~PastaTemp() { Remove(); }

bool PastaTemp::Remove()
{
    // Never an empty path: "/" + name would point outside any folder of ours.
    if (caminho_.empty())
        return false;
    // The error_code overload of remove_all reports failure without throwing, which keeps the
    // destructor from throwing; on error the path is kept so a later call can try again.
    std::error_code erro;
    std::filesystem::remove_all(caminho_, erro);
    if (erro)
        return false;
    // Clearing the path makes a second call, such as the destructor's after an explicit Remove,
    // return false without touching the disk.
    caminho_.clear();
    return true;
}

// Printable ASCII passes through; everything else becomes \xHH. Backslash is escaped too, so the
// output cannot be misread: "a\n\\" gives a\x0A\x5C.
std::string Hex(const std::string& s)
{
    static const char* d = "0123456789ABCDEF";
    std::string o;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            o += char(c);
        } else {
            o += "\\x";
            o += d[c >> 4];
            o += d[c & 15];
        }
    }
    return o;
}

bool GravaPNG(const std::string& caminho, int w, int h, int canais, const std::vector<Uint8>& px)
{
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * h * canais)
        return false;
    // The stride w * canais means the rows in px are packed with no padding between them.
    return stbi_write_png(caminho.c_str(), w, h, canais, px.data(), w * canais) != 0;
}

bool GravaTGA(const std::string& caminho, int w, int h, int canais, const std::vector<Uint8>& px)
{
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * h * canais)
        return false;
    return stbi_write_tga(caminho.c_str(), w, h, canais, px.data()) != 0;
}

bool GravaBMP565(const std::string& caminho, int w, int h, const std::vector<Uint16>& px)
{
    if (w <= 0 || h <= 0 || px.size() < size_t(w) * h)
        return false;
    // BMP rows are padded to a multiple of 4 bytes, so w = 3 gives 6 bytes, rounded up to 8. The
    // pixel data begins at 66: a 14-byte file header, a 40-byte info header and 12 bytes of masks.
    const size_t linha = (size_t(w) * 2 + 3) / 4 * 4, dados = 14 + 40 + 12;
    std::vector<Uint8> b(dados + linha * h, 0);
    auto poe = [&b](size_t i, Uint32 v, int bytes) {
        for (int k = 0; k < bytes; ++k)
            b[i + k] = Uint8(v >> (8 * k));
    };
    b[0] = 'B', b[1] = 'M';
    poe(2, Uint32(b.size()), 4);
    poe(10, Uint32(dados), 4);
    poe(14, 40, 4);  // BITMAPINFOHEADER
    poe(18, Uint32(w), 4);
    poe(22, Uint32(h), 4);  // positive: rows from the bottom
    poe(26, 1, 2);
    poe(28, 16, 2);
    poe(30, 3, 4);  // BI_BITFIELDS
    poe(34, Uint32(linha * h), 4);
    // With BI_BITFIELDS, the three colour masks follow the info header directly: 5 bits of red, 6
    // of green, 5 of blue.
    poe(54, 0xF800, 4), poe(58, 0x07E0, 4), poe(62, 0x001F, 4);
    // Because the height is positive, row y of px is written to file row h-1-y.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            poe(dados + linha * (h - 1 - y) + x * 2, px[size_t(y) * w + x], 2);
    FILE* f = fopen(caminho.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(b.data(), 1, b.size(), f) == b.size();
    return fclose(f) == 0 && ok;
}

bool GravaJPEG(const std::string& caminho, int w, int h, const std::vector<Uint8>& rgb,
               int qualidade)
{
    if (w <= 0 || h <= 0 || rgb.size() < size_t(w) * h * 3)
        return false;
    return stbi_write_jpg(caminho.c_str(), w, h, 3, rgb.data(), qualidade) != 0;
}

// cor returns 0xRRGGBBAA. Channel k takes the k-th byte from the top, so with 3 channels the alpha
// byte is dropped. For example, 0x112233FF gives 11 22 33 FF with 4 channels and 11 22 33 with 3.
std::vector<Uint8> Pixels(int w, int h, const std::function<Uint32(int, int)>& cor, int canais)
{
    std::vector<Uint8> px(size_t(w) * h * canais);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 c = cor(x, y);
            Uint8* p = &px[(size_t(y) * w + x) * canais];
            for (int k = 0; k < canais; ++k)
                p[k] = Uint8(c >> (24 - 8 * k));
        }
    return px;
}

bool GravaFigura(const std::string& caminho, int w, int h,
                 const std::function<Uint32(int, int)>& cor, int canais)
{
    return GravaPNG(caminho, w, h, canais, Pixels(w, h, cor, canais));
}

std::vector<Uint8> DecodificaRGBA(const std::string& caminho, int* w, int* h)
{
    int n = 0;
    *w = *h = 0;
    // The last argument, 4, forces RGBA output whatever the file's own channel count n is. On
    // failure, w and h are set to 0 and an empty vector is returned.
    stbi_uc* dados = stbi_load(caminho.c_str(), w, h, &n, 4);
    if (!dados) {
        *w = *h = 0;
        return {};
    }
    std::vector<Uint8> rgba(dados, dados + size_t(*w) * *h * 4);
    stbi_image_free(dados);
    return rgba;
}

std::vector<EstadoSprite> TabelaSprites()
{
    std::vector<EstadoSprite> t;
    // Every entry of sprites is copied, including free ones, so a test can compare the whole
    // table.
    for (const T2D2_SpriteSet& s : sprites)
        t.push_back({s.apelido, s.imagem, s.usuarios});
    return t;
}

bool IniciaEmSilencio(int desenho)
{
    CapturaSaida silencio;
    silencio.Comeca();
    // The start's console output is captured and thrown away, so a test only sees what it captures
    // itself.
    bool ok = desenho == T2D2_DESENHO_OPENGL ? IniciaGL() : IniciaSoftware();
    silencio.Termina();
    return ok;
}

void EncerraEmSilencio()
{
    CapturaSaida silencio;
    silencio.Comeca();
    Encerra();
    silencio.Termina();
}

}  // namespace t2d2test
