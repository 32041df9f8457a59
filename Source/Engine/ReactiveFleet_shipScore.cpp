// What one ship of a type costs in a fleet's score: a batch type's ship its share of the batch.
#include "Source/Engine/ReactiveFleetScore.h"

#include "Source/Engine/ShipStatic.h"

float ReactiveFleetScore::costOf(const ShipStatic* type)
{
    const int32_t batch = type->buildBatch;
    return static_cast<float>(batch > 1 ? type->buildCost / batch : type->buildCost);
}
