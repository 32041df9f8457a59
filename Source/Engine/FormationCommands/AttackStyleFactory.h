// Makes the attack style, or the empty tuning record, of a style type (0 to 7); null above.
#pragma once

#include <cstdint>

class AttackStyle;
class AttackStyleStatic;
class Formation;
class FormationAttackCommand;
class Selection;

namespace AttackStyleFactory {
AttackStyle* create(int32_t type, const FormationAttackCommand* parent, Formation* formation, const Selection& targets,
                    int32_t family);
AttackStyleStatic* createStatic(int32_t type);
}  // namespace AttackStyleFactory
