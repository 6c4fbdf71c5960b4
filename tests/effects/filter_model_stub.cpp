// A weak stand-in for the custom filter model's constructor, so the
// document links where the convolution family is not built in; the real
// definition wins whenever it is linked.  Delete once convolution.cpp exists.
#include "effects/convolution.h"

__attribute__((weak)) FilterModel::FilterModel() {
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = kDefaults[i];
}
