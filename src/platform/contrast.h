#pragma once
// How well a text colour reads on its background: the contrast ratio of the accessibility guidelines (1 to 21,
// 4.5 the least for normal text), and a colour moved just far enough to read.
#include <QColor>

inline constexpr double kReadableContrast = 4.5;

double ContrastRatio(const QColor& a, const QColor& b);
// The wanted colour when it reads on the background at kReadableContrast or better; else the least mix of it toward
// white (on a dark background) or black (on a light one) that does.
QColor ReadableOn(const QColor& wanted, const QColor& background);
