/*
 * Asks a shot's position in a SetShotPositionDialog pre-filled with x and z, and writes them back
 * only on accept.
 */
#include "converterprompts.h"

#include "setshotpositiondialog.h"

bool DialogConverterPrompts::shotPosition(const std::string& fileName, double& x, double& z)
{
    SetShotPositionDialog dialog(fileName, &x, &z);
    // Cancelling returns false and leaves x and z as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.values(x, z);
    return true;
}
