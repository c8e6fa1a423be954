#pragma once
// Draws an SVG picture into a square image of the given side, on a transparent ground.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

inline QImage disegnaSvg(QSvgRenderer& disegno, int lato)
{
    QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter pittore(&immagine);
    pittore.setRenderHint(QPainter::Antialiasing);
    disegno.render(&pittore);
    pittore.end();
    return immagine;
}
