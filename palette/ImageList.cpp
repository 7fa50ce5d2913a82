/*
 * Builds two-digit resource paths: index 7 gives :/toolbar/07.png.
 */
#include "palette/ImageList.h"

#include <QString>

QIcon ImageList1(int index)
{
    if (index < 0 || index > 35)
        return {};
    return QIcon(QStringLiteral(":/toolbar/%1.png").arg(index, 2, 10, QLatin1Char('0')));
}
