/*
 * Torvex2D 2 drawing primitives, OpenGL set (newer library only): every shape is one immediate-
 * mode primitive in a plain colour; circles and ellipses are polygons whose angular step shrinks
 * with the radius.
 *
 * Depends on the OpenGL back-end's context and state cache. Owns nothing but the test seam.
 */
#include "t2d2/t2d2_internal.h"

#include <cmath>

void (*t2d2p_GravaVertice)(GLenum modo, double x, double y) = nullptr;

/* The angular step of a round shape in whole degrees: base / raio, limited to minimo ... maximo. */
static int passo(int base, int raio, int minimo, int maximo)
{
    int s = base / raio;
    return s < minimo ? minimo : s > maximo ? maximo : s;
}

/* Texturing off for a plain colour; false when there is no context to draw into (the pointers
 * stay bound after a shutdown). */
static bool prepara()
{
    if (!inicializado)
        return false;
    /* Queued sprites go under the shape, as drawn before it. */
    t2d2gl_Descarrega();
    setaTexturizacao(false);
    return true;
}

static void vertice(GLenum modo, double x, double y)
{
    if (t2d2p_GravaVertice)
        t2d2p_GravaVertice(modo, x, y);
    glVertex2d(x, y);
}

/* The four corners of a rectangle, in the order (x1, y1), (x2, y1), (x2, y2), (x1, y2). */
static void quatroCantos(GLenum modo, int x1, int y1, int x2, int y2)
{
    glBegin(modo);
    vertice(modo, x1, y1);
    vertice(modo, x2, y1);
    vertice(modo, x2, y2);
    vertice(modo, x1, y2);
    glEnd();
}

/* The vertices (x + trunc(cos t * raioX), y - trunc(sin t * raioY)) for t = 0, s, 2s, ... below
 * 360 degrees. Computed in double, so centres and radii near the int limits cannot wrap. */
static void elipse(GLenum modo, int x, int y, int raioX, int raioY, int s)
{
    const double grau = M_PI / 180.0;
    glBegin(modo);
    for (int t = 0; t < 360; t += s) {
        double dx = std::trunc(std::cos(t * grau) * raioX);
        double dy = std::trunc(std::sin(t * grau) * raioY);
        vertice(modo, double(x) + dx, double(y) - dy);
    }
    glEnd();
}

static void pontos(const int* pontos, int quantidade, Uint8 r, Uint8 g, Uint8 b)
{
    if (!pontos || quantidade <= 0 || !prepara())
        return;
    glColor3ub(r, g, b);
    glBegin(GL_POINTS);
    for (int i = 0; i < quantidade; ++i)
        vertice(GL_POINTS, pontos[2 * i], pontos[2 * i + 1]);
    glEnd();
}

static void linha(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    if (!prepara())
        return;
    glColor3ub(r, g, b);
    glBegin(GL_LINES);
    vertice(GL_LINES, x1, y1);
    vertice(GL_LINES, x2, y2);
    glEnd();
}

static void retangulo(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    if (!prepara())
        return;
    glColor3ub(r, g, b);
    quatroCantos(GL_LINE_LOOP, x1, y1, x2, y2);
}

static void retanguloPreenchido(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b)
{
    if (!prepara())
        return;
    glColor3ub(r, g, b);
    quatroCantos(GL_QUADS, x1, y1, x2, y2);
}

static void retanguloPreenchidoAlfa(int x1, int y1, int x2, int y2, Uint8 r, Uint8 g, Uint8 b,
                                    Uint8 a)
{
    if (!prepara())
        return;
    /* Every clear switches blending off, so without this the opacity would be ignored. */
    alteraBlend(true);
    modoBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(r, g, b, a);
    quatroCantos(GL_QUADS, x1, y1, x2, y2);
}

static void circulo(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    if (raio <= 0 || !prepara())
        return;
    glColor3ub(r, g, b);
    elipse(GL_LINE_LOOP, x, y, raio, raio, passo(500, raio, 3, 30));
}

static void circuloPreenchido(int x, int y, int raio, Uint8 r, Uint8 g, Uint8 b)
{
    if (raio <= 0 || !prepara())
        return;
    glColor3ub(r, g, b);
    elipse(GL_POLYGON, x, y, raio, raio, passo(250, raio, 3, 90));
}

static void elipseContorno(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    if (raioX <= 0 || raioY <= 0 || !prepara())
        return;
    glColor3ub(r, g, b);
    elipse(GL_LINE_LOOP, x, y, raioX, raioY, passo(250, raioX > raioY ? raioX : raioY, 3, 90));
}

static void elipsePreenchida(int x, int y, int raioX, int raioY, Uint8 r, Uint8 g, Uint8 b)
{
    if (raioX <= 0 || raioY <= 0 || !prepara())
        return;
    glColor3ub(r, g, b);
    elipse(GL_POLYGON, x, y, raioX, raioY, passo(250, raioX > raioY ? raioX : raioY, 3, 90));
}

void t2d2p_VinculaGL()
{
    T2D2P_Pontos = pontos;
    T2D2P_Linha = linha;
    T2D2P_Retangulo = retangulo;
    T2D2P_RetanguloPreenchido = retanguloPreenchido;
    T2D2P_RetanguloPreenchidoAlfa = retanguloPreenchidoAlfa;
    T2D2P_Circulo = circulo;
    T2D2P_CirculoPreenchido = circuloPreenchido;
    T2D2P_Elipse = elipseContorno;
    T2D2P_ElipsePreenchida = elipsePreenchida;
    if (inicializado)
        glPointSize(1.0f);
}
