// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

/// The platform's own style, with one change: the menu bar's overflow button gets an icon that is
/// drawn only when it is first shown. Every QMenuBar makes that button, but in a window of fixed
/// width whose menus fit it never shows, and loading its picture would cost the first frame.
class LazyIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    /// The application's default style, wrapped.
    LazyIconStyle() = default;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
