#pragma once
// Numbers as the program writes them into texts: up to 15 significant digits, "." as the decimal point, and from
// 1E+15 up (or below 1E-04) an exponent with its sign and two or more digits: 120, 12.34, 1.25E+20, 1E-05.
#include <QString>

#include <cstdio>

inline QString NumberText(double value) {
    if (value == 0.0) return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return QString::fromLatin1(buffer);
}
