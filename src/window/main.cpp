// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"
#include "window/mirokasaapplication.h"

int main(int argc, char *argv[])
{
    MirokasaApplication app(argc, argv);
    Form1 form;
    form.show();
    return app.exec();
}
