/*
 * Torvex2D 2 -- Tiled maps in the browser flavour.
 *
 * The page has no zlib, zstd or pugixml to link against, so the browser build compiles the
 * shared Tiled reader and its JSON front-end as they are and puts this unit in front of them:
 * JSON maps (.tmj, .tsj) with CSV, plain base64 or id-array cells are read exactly as natively;
 * XML maps and tilesets, and compressed layers, are refused with the readers' own line.
 * Depends on the JSON front-end, compiled under the name below; owns nothing.
 */
#include "t2d2/maps/mapa_tiled_internal.h"

/* The JSON front-end of mapa_tmj.cpp, renamed for the browser build by its compile flags. */
bool t2d2t_LeTMJ_completo(const char* texto, size_t tamanho, T2D2T_Documento* d,
                          std::string* motivo);

bool t2d2t_LeTMJ(const char* texto, size_t tamanho, T2D2T_Documento* d, std::string* motivo)
{
    if (!t2d2t_LeTMJ_completo(texto, tamanho, d, motivo))
        return false;
    for (const T2D2T_Camada& c : d->camadas)
        if (!c.compressao.empty()) {
            *motivo = "camada " + c.nome + " comprimida com " + c.compressao +
                      ", que o navegador n\xE3o l\xEA";
            return false;
        }
    return true;
}

bool t2d2t_LeTMX(const char*, size_t, T2D2T_Documento*, std::string* motivo)
{
    *motivo = "mapa em XML; o navegador l\xEA s\xF3 mapas JSON (.tmj)";
    return false;
}

bool t2d2t_LeTSX(const char*, size_t, T2D2T_Tileset*, std::string* motivo)
{
    *motivo = "tileset em XML; o navegador l\xEA s\xF3 tilesets JSON (.tsj)";
    return false;
}
