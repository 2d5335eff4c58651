// Writes the map examples' level again with its layers in base64 of zlib and of zstd data
// (plataforma_zlib.tmx, plataforma_zstd.tmx), for the page's Tiled check (tests/web/teste.mjs).
//   mapas_comprimidos <folder of plataforma.tmx> <output folder>
// Every CSV data element is read and written back in the other encoding; the rest is kept.
#include "tiled_codifica.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

static bool Recodifica(const std::string& tmx, const std::string& enc, std::string* saida)
{
    const std::string abre = "<data encoding=\"csv\">", fecha = "</data>";
    size_t de = 0, n = 0;
    for (size_t a; (a = tmx.find(abre, de)) != std::string::npos; ++n) {
        const size_t b = tmx.find(fecha, a);
        if (b == std::string::npos)
            return false;
        std::vector<uint32_t> ids;
        std::string csv = tmx.substr(a + abre.size(), b - a - abre.size());
        for (char& c : csv)
            if (c == ',')
                c = ' ';
        std::istringstream ss(csv);
        for (unsigned long v; ss >> v;)
            ids.push_back(uint32_t(v));
        if (!ss.eof())
            return false;
        *saida += tmx.substr(de, a - de) + t2d2test::Codifica(enc, ids).tmx;
        de = b + fecha.size();
    }
    *saida += tmx.substr(de);
    return n > 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mapas_comprimidos <folder of plataforma.tmx> <output folder>\n");
        return 2;
    }
    std::ifstream f(std::string(argv[1]) + "/plataforma.tmx", std::ios::binary);
    std::stringstream texto;
    texto << f.rdbuf();
    for (const char* enc : {"zlib", "zstd"}) {
        std::string saida;
        if (!f || !Recodifica(texto.str(), enc, &saida)) {
            std::fprintf(stderr, "mapas_comprimidos: no CSV layers to read in %s/plataforma.tmx\n", argv[1]);
            return 1;
        }
        const std::string caminho = std::string(argv[2]) + "/plataforma_" + enc + ".tmx";
        std::ofstream o(caminho, std::ios::binary);
        if (!(o << saida) || !o.flush()) {
            std::fprintf(stderr, "mapas_comprimidos: cannot write %s\n", caminho.c_str());
            return 1;
        }
    }
    return 0;
}
