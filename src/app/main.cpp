#include "app/TorvanaApp.h"

int main(int argc, char** argv)
{
    Veltrano::Torvana::CTorvanaApp app(argc, argv);
    return app.InitInstance();
}
