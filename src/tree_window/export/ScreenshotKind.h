// What a screenshot shows: the view as the export dialog has it, or one of the maps of a material made from the view.
#pragma once

enum class EScreenshotKind
{
    Image = 0,
    MaterialColor = 1,
    MaterialNormal = 2,
    MaterialSpecular = 3,    // is not saved, but kept for the next kind
    MaterialTransmission = 4 // becomes the alpha of the kept specular map
};
