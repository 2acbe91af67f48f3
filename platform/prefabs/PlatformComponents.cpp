// The component types of platform/, one line each (see ComponentRegistry.h for why).
#include "platform/prefabs/PlatformComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

// physics
KV_LINK_COMPONENT(BoxCollider);
KV_LINK_COMPONENT(MeshCollider);
KV_LINK_COMPONENT(Rigidbody);

// render
KV_LINK_COMPONENT(AudioSource);
KV_LINK_COMPONENT(Camera);
KV_LINK_COMPONENT(MeshRenderer);
KV_LINK_COMPONENT(WorldLabel);

// vehicles
KV_LINK_COMPONENT(AutoDriver);
KV_LINK_COMPONENT(PlayerDrivingControls);
KV_LINK_COMPONENT(BikeController);
KV_LINK_COMPONENT(BikeFollowCamera);
KV_LINK_COMPONENT(CarController);
KV_LINK_COMPONENT(VehicleFollowCamera);

// widgets
KV_LINK_COMPONENT(Button);
KV_LINK_COMPONENT(HoldButton);
KV_LINK_COMPONENT(Canvas);
KV_LINK_COMPONENT(CanvasGroup);
KV_LINK_COMPONENT(ContentSizeFitter);
KV_LINK_COMPONENT(HorizontalLayoutGroup);
KV_LINK_COMPONENT(Image);
KV_LINK_COMPONENT(InputField);
KV_LINK_COMPONENT(LayoutElement);
KV_LINK_COMPONENT(RawImage);
KV_LINK_COMPONENT(RectMask2D);
KV_LINK_COMPONENT(RectTransform);
KV_LINK_COMPONENT(ScrollRect);
KV_LINK_COMPONENT(Scrollbar);
KV_LINK_COMPONENT(Slider);
KV_LINK_COMPONENT(Text);
KV_LINK_COMPONENT(Toggle);
KV_LINK_COMPONENT(ToggleGroup);
KV_LINK_COMPONENT(VerticalLayoutGroup);

// device
KV_LINK_COMPONENT(VideoPlayer);

// rooms
KV_LINK_COMPONENT(NetworkView);
KV_LINK_COMPONENT(VehicleNetworkView);

// sdk
KV_LINK_COMPONENT(GatewayCheckoutPage);

void platform::RegisterPlatformComponents() {
    // The lines above did the work when this file was linked, which calling this ensures.
}
