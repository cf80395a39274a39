#include "windows/ChartStyle.h"

#include "windows/ChartView.h"

#include <QApplication>

QFont ChartStyle::font(bool bold) {
    QFont font = QApplication::font();
    // 13 logical pixels, the size the charts were laid out for on any screen density.
    font.setPixelSize(13);
    font.setBold(bold);
    return font;
}

void ChartStyle::apply(ChartView& view, const QString& noDataText) {
    view.setNoDataText(noDataText);
    view.setNoDataFont(font(false));
    view.setNoDataTextColor(textColor());
    view.setAxisStyle(font(true), textColor());
    view.setLegendStyle(font(true), textColor());
}
