// The scroll view a legacy table's rows live in: the legacy controls' one.
#pragma once

#include "Source/UserInterface/Controls.h"
