#include "card_snapshot/PngFile.h"

#include <iostream>

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends, so a longer earlier picture would leave its tail behind.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;

    if (stream.openedOk() && png.writeImageToStream (image, stream))
        return true;

    std::cerr << "could not write " << file.getFullPathName() << "\n";
    return false;
}
