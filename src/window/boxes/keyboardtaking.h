// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

/// Makes `box` (a message box or dialog) raise and activate itself each time it shows, so that
/// its keys and access keys work where no window manager hands it the keyboard (X with none, or
/// a manager that keeps new windows from taking the focus), and, when it closes, hand the
/// keyboard back to the window it stood over.
void takeKeyboardWhenShown(QWidget *box);
