/*
 * Registers the showroom entry so that template and scene files can fill it by field name.
 */
#include "content/showroom/VisualizerData.h"

#include "content/showroom/AbstractVisualizer.h"
#include "content/showroom/VehicleCustomizer.h"
#include "platform/prefabs/ComponentRegistry.h"

// The header only forward-declares both pointed-to classes; the includes above complete them here.
KV_REGISTER_COMPONENT_AS(Korvane::VisualizerData, VisualizerData,
                         f.Field("id", &Korvane::VisualizerData::id),
                         f.Field("visualizer", &Korvane::VisualizerData::visualizer),
                         f.Field("customizer", &Korvane::VisualizerData::customizer));
