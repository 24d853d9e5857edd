#pragma once

#include <QProxyStyle>

// The program's style: the base style, with combo boxes dropping a plain list.
class ZlxFusionProxyStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit ZlxFusionProxyStyle(const QString &sBaseStyle);

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
