#include "Source/Engine/ATI.h"

ATITemplateEnts* ATIFriendly = nullptr;
ATITemplateEnts* ATIAllied = nullptr;
ATITemplateEnts* ATIEnemy = nullptr;
