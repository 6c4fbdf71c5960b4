// The document holds a FilterModel, whose constructor lives with the
// convolution engine.  This weak stand-in lets the document link where that
// engine is not built in; the real constructor overrides it.  Delete it once
// the convolution engine is part of the build.
#include "effects/convolution.h"

__attribute__((weak)) FilterModel::FilterModel() {
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kDefaults[i];
}
