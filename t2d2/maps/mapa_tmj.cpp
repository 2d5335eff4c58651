/*
 * Torvex2D 2 -- tile maps: the Tiled JSON front-end, .tmj maps and .tsj tilesets (newer library
 * only).
 *
 * Parses the text with nlohmann-json, without exceptions and with nesting past a bound cut
 * off, and copies the parts the map needs into the plain document of mapa_tiled_internal.h;
 * base64 cell data stays text, cell arrays become ids.
 * Depends on nlohmann-json (header only); owns nothing beyond what it returns.
 */
#include "t2d2/maps/mapa_tiled_internal.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdlib>

using json = nlohmann::json;

namespace {

/* A member as a whole number in the range of a 32-bit int (JSON writers may put 16.0);
 * absent or null gives padrao, anything else gives false. */
bool Numero(const json& o, const char* nome, long padrao, long* v)
{
    // Absent or null gives padrao, so an omitted tilecount reads as -1; a string such as "16" is
    // refused, not converted.
    auto it = o.find(nome);
    if (it == o.end() || it->is_null()) {
        *v = padrao;
        return true;
    }
    if (!it->is_number())
        return false;
    // Integers and floats are both read as double: 16.0 becomes 16, while 16.5 and -2147483648 are
    // refused.
    double x = it->get<double>();
    if (!(x >= -2147483647.0 && x <= 2147483647.0) || std::floor(x) != x)
        return false;
    *v = long(x);
    return true;
}

std::string Texto(const json& o, const char* nome)
{
    auto it = o.find(nome);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "#ff00ff" gives r = 255, g = 0, b = 255; with eight digits the first two are cut, so "#80ff00ff"
// gives the same three bytes.
bool Cor(const std::string& c, Uint8* r, Uint8* g, Uint8* b)
{
    std::string s = !c.empty() && c[0] == '#' ? c.substr(1) : c;
    /* "#aarrggb" also occurs; the alpha byte comes first and is dropped. */
    if (s.size() == 8)
        s = s.substr(2);
    if (s.size() != 6)
        return false;
    // strtoul in base 16 would also take a sign, leading blanks or a "0x" prefix, so all six
    // characters must be hex digits before it is called.
    for (char ch : s)
        if (!isxdigit(static_cast<unsigned char>(ch)))
            return false;
    unsigned long v = strtoul(s.c_str(), nullptr, 16);
    *r = Uint8(v >> 16);
    *g = Uint8(v >> 8);
    *b = Uint8(v);
    return true;
}

// Serves embedded tilesets and .tsj roots alike; on the first bad member it writes motivo and
// returns false with t partly filled.
bool LeTileset(const json& o, T2D2T_Tileset* t, std::string* motivo)
{
    if (!o.is_object() || !Numero(o, "tilewidth", 0, &t->larguraTile) ||
        !Numero(o, "tileheight", 0, &t->alturaTile) ||
        !Numero(o, "spacing", 0, &t->espacamento) || !Numero(o, "margin", 0, &t->margem) ||
        !Numero(o, "tilecount", -1, &t->quantidade)) {
        *motivo = "tileset com n\xFAmero inv\xE1lido";
        return false;
    }
    t->imagem = Texto(o, "image");
    std::string trans = Texto(o, "transparentcolor");
    if (!trans.empty()) {
        if (!Cor(trans, &t->tr, &t->tg, &t->tb)) {
            *motivo = "cor transparente inv\xE1lida";
            return false;
        }
        t->temTransparente = true;
    }
    auto tiles = o.find("tiles");
    if (tiles == o.end() || !tiles->is_array())
        return true;
    for (const json& tj : *tiles) {
        T2D2T_Tile tile;
        // An absent id defaults to -1 and so is refused.
        if (!tj.is_object() || !Numero(tj, "id", -1, &tile.id) || tile.id < 0) {
            *motivo = "tile sem id v\xE1lido";
            return false;
        }
        tile.imagem = Texto(tj, "image");
        if (!Numero(tj, "imagewidth", 0, &tile.largura) ||
            !Numero(tj, "imageheight", 0, &tile.altura)) {
            *motivo = "imagem de tile com tamanho inv\xE1lido";
            return false;
        }
        auto anim = tj.find("animation");
        if (anim != tj.end() && anim->is_array()) {
            for (const json& f : *anim) {
                T2D2T_Quadro q;
                // An absent tileid also becomes -1 and is not range-checked here.
                if (!f.is_object() || !Numero(f, "tileid", -1, &q.tile) ||
                    !Numero(f, "duration", 0, &q.duracao)) {
                    *motivo = "quadro de anima\xE7\xE3o inv\xE1lido";
                    return false;
                }
                tile.animacao.push_back(q);
            }
        }
        // Only tiles with an image or at least one frame are kept; a plain tile, or one with an
        // empty animation array, is dropped.
        if (!tile.imagem.empty() || !tile.animacao.empty())
            t->tiles.push_back(std::move(tile));
    }
    return true;
}

// A string is kept as a pointer into the parsed JSON, valid only while dono lives; an array
// becomes ids, and fewer ids than cells pass here.
bool LeDados(const json& dados, T2D2T_Trecho* t, std::string* motivo)
{
    if (dados.is_string()) {
        const std::string& texto = dados.get_ref<const std::string&>();
        t->texto = texto.data();
        t->tamanhoTexto = texto.size();
        return true;
    }
    if (!dados.is_array()) {
        *motivo = "dados da camada ausentes";
        return false;
    }
    // Checked before reserve, so an overlong array never sizes the vector past the layer: a 10 x
    // 10 layer refuses 101 entries.
    if (long(dados.size()) > t->largura * t->altura) {
        *motivo = "dados mais longos que a camada";
        return false;
    }
    t->porIds = true;
    t->ids.reserve(dados.size());
    for (const json& v : dados) {
        // Only non-negative integers pass is_number_unsigned, so -1 and 3.0 are refused; all 32
        // bits are allowed because Tiled keeps flip flags in a gid's top bits.
        if (!v.is_number_unsigned() || v.get<unsigned long long>() > 0xFFFFFFFFULL) {
            *motivo = "gid inv\xE1lido";
            return false;
        }
        t->ids.push_back(Uint32(v.get<unsigned long long>()));
    }
    return true;
}

// From LeCamadas, d and saida are one document: d supplies infinito and the map size, and saida
// gets the layer only once all its cells are read, so a failing layer adds nothing.
bool LeCamada(const json& o, const T2D2T_Documento& d, T2D2T_Documento* saida,
              std::string* motivo)
{
    T2D2T_Camada c;
    c.nome = Texto(o, "name");
    c.codificacao = Texto(o, "encoding");
    c.compressao = Texto(o, "compression");
    if (!c.codificacao.empty() && c.codificacao != "csv" && c.codificacao != "base64") {
        *motivo = "codifica\xE7\xE3o desconhecida";
        return false;
    }
    /* In JSON "csv" means a plain array of ids. */
    if (c.codificacao == "csv")
        c.codificacao.clear();
    if (d.infinito) {
        auto chunks = o.find("chunks");
        if (chunks == o.end() || !chunks->is_array()) {
            *motivo = "mapa infinito sem chunks";
            return false;
        }
        for (const json& ch : *chunks) {
            // Each chunk holds 1 to T2D2T_MAX_CELULAS cells; x and y default to 0 and may be
            // negative.
            T2D2T_Trecho t;
            if (!ch.is_object() || !Numero(ch, "x", 0, &t.x) || !Numero(ch, "y", 0, &t.y) ||
                !Numero(ch, "width", 0, &t.largura) || !Numero(ch, "height", 0, &t.altura) ||
                t.largura < 1 || t.altura < 1 || t.largura * t.altura > T2D2T_MAX_CELULAS) {
                *motivo = "peda\xE7o de mapa infinito com tamanho inv\xE1lido";
                return false;
            }
            auto dados = ch.find("data");
            if (dados == ch.end() || !LeDados(*dados, &t, motivo)) {
                *motivo = motivo->empty() ? "dados da camada ausentes" : *motivo;
                return false;
            }
            c.trechos.push_back(std::move(t));
        }
    } else {
        T2D2T_Trecho t;
        t.largura = d.largura;
        t.altura = d.altura;
        auto dados = o.find("data");
        if (dados == o.end()) {
            *motivo = "dados da camada ausentes";
            return false;
        }
        if (!LeDados(*dados, &t, motivo))
            return false;
        c.trechos.push_back(std::move(t));
    }
    saida->camadas.push_back(std::move(c));
    return true;
}

// Non-objects and layer types other than tilelayer and group, such as object layers, are skipped;
// a list that is not an array adds nothing.
bool LeCamadas(const json& lista, int profundidade, T2D2T_Documento* d, std::string* motivo)
{
    if (profundidade > T2D2T_MAX_PROFUNDIDADE) {
        *motivo = "grupos de camadas aninhados demais";
        return false;
    }
    if (!lista.is_array())
        return true;
    for (const json& c : lista) {
        if (!c.is_object())
            continue;
        std::string tipo = Texto(c, "type");
        if (tipo == "tilelayer") {
            // This return ends only the current list; enclosing groups go on but return at their
            // next tile layer, so at most T2D2M_CAMADAS + 1 layers are stored.
            if (d->camadas.size() > size_t(T2D2M_CAMADAS))
                return true;
            if (!LeCamada(c, *d, d, motivo))
                return false;
        } else if (tipo == "group") {
            auto filhos = c.find("layers");
            if (filhos != c.end() && !LeCamadas(*filhos, profundidade + 1, d, motivo))
                return false;
        }
    }
    return true;
}

/* Nesting deeper than any map needs is cut off while parsing (its values are dropped), so
 * that a hostile file cannot build a deep tree; the group walk bounds what is left. */
bool Analisa(const char* texto, size_t tamanho, json* j, std::string* motivo)
{
    // A group nests two JSON levels, its object and its layers array, so a cut at 4 * 32 = 128
    // leaves every depth the group walk accepts intact.
    json::parser_callback_t corte = [](int profundidade, json::parse_event_t, json&) {
        return profundidade <= 4 * T2D2T_MAX_PROFUNDIDADE;
    };
    *j = json::parse(texto, texto + tamanho, corte, false);
    // With exceptions off, a syntax error gives a discarded value instead of throwing; a root that
    // parses but is an array or scalar is refused too.
    if (j->is_discarded() || !j->is_object()) {
        *motivo = "JSON inv\xE1lido";
        return false;
    }
    return true;
}

} // namespace

bool t2d2t_LeTMJ(const char* texto, size_t tamanho, T2D2T_Documento* d, std::string* motivo)
{
    /* Kept with the document: the cells' text is read from it later, not copied. */
    auto raiz = std::make_shared<json>();
    // Set before parsing; it must remain the json that LeDados points into, or every texto
    // dangles.
    d->dono = raiz;
    json& j = *raiz;
    if (!Analisa(texto, tamanho, &j, motivo))
        return false;
    if (Texto(j, "type") != "map") {
        *motivo = "o tipo do JSON n\xE3o \xE9 map";
        return false;
    }
    d->orientacao = Texto(j, "orientation");
    auto inf = j.find("infinite");
    // Only a JSON true makes the map infinite; 1 or "true" leave it finite.
    d->infinito = inf != j.end() && inf->is_boolean() && inf->get<bool>();
    if (!Numero(j, "width", 0, &d->largura) || !Numero(j, "height", 0, &d->altura) ||
        !Numero(j, "tilewidth", 0, &d->larguraTile) ||
        !Numero(j, "tileheight", 0, &d->alturaTile)) {
        *motivo = "tamanho do mapa inv\xE1lido";
        return false;
    }
    auto tilesets = j.find("tilesets");
    if (tilesets != j.end() && tilesets->is_array()) {
        for (const json& tj : *tilesets) {
            // Checked before each push: 256 tilesets pass and a 257th refuses the whole map.
            if (d->tilesets.size() >= size_t(T2D2T_MAX_TILESETS)) {
                *motivo = "tilesets demais";
                return false;
            }
            T2D2T_Tileset t;
            if (!tj.is_object() || !Numero(tj, "firstgid", 0, &t.firstgid) || t.firstgid < 1) {
                *motivo = "tileset sem firstgid v\xE1lido";
                return false;
            }
            // An external tileset keeps only firstgid and fonte here; its other members stay at
            // their defaults.
            t.fonte = Texto(tj, "source");
            if (t.fonte.empty() && !LeTileset(tj, &t, motivo))
                return false;
            d->tilesets.push_back(std::move(t));
        }
    }
    auto camadas = j.find("layers");
    return camadas == j.end() || LeCamadas(*camadas, 0, d, motivo);
}

// LeTileset copies every string it keeps, so the local j can go; unlike a map, no type member is
// checked.
bool t2d2t_LeTSJ(const char* texto, size_t tamanho, T2D2T_Tileset* t, std::string* motivo)
{
    json j;
    return Analisa(texto, tamanho, &j, motivo) && LeTileset(j, t, motivo);
}
