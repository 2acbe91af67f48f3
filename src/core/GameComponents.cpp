// The component types of the game, one line each (see platform/prefabs/ComponentRegistry.h).
#include "core/GameComponents.h"

#include "platform/prefabs/ComponentRegistry.h"

// The name here is the second argument that the component's source file gives
// KV_REGISTER_COMPONENT_AS, not the qualified class: ProcessingUpdate stands for
// CommanTickManager::ProcessingUpdate. A rename there needs the same rename here. A source file
// that only registers itself may hold nothing that other code refers to, and a linker leaves such
// an object file out when it comes from a static library.
KV_LINK_COMPONENT(ProcessingUpdate);
// A hook finds its actions through the objects that hold them, so a scene using ActionHook also
// needs the concrete action types, such as SetDebugStatus below. The base class Action has no line
// because its ExecuteAction is pure virtual and it cannot be created.
KV_LINK_COMPONENT(ActionHook);
KV_LINK_COMPONENT(SetDebugStatus);
// Entries carry no namespace, so short names like Screen, Popup and Module share one flat list
// with everything below. A new component needs a name that is not taken yet.
KV_LINK_COMPONENT(Screen);
KV_LINK_COMPONENT(Popup);
KV_LINK_COMPONENT(Module);
KV_LINK_COMPONENT(NavBar);
KV_LINK_COMPONENT(ViewController);
KV_LINK_COMPONENT(InformationPopup);
KV_LINK_COMPONENT(ToastPopup);
KV_LINK_COMPONENT(UIButton);
KV_LINK_COMPONENT(IgnoreUiRaycastWhenInactive);
KV_LINK_COMPONENT(UiSampleScreen);
KV_LINK_COMPONENT(UiSamplePopup);

// ui animation
KV_LINK_COMPONENT(UIAnimator);
KV_LINK_COMPONENT(UIFade);
KV_LINK_COMPONENT(UIScale);
KV_LINK_COMPONENT(UISlide);
KV_LINK_COMPONENT(UIRotate);
// Fade and Scale are entries apart from UIFade and UIScale above. A scene file picks a component
// by the text of its type, so such close names are not interchangeable.
KV_LINK_COMPONENT(Fade);
KV_LINK_COMPONENT(Scale);
KV_LINK_COMPONENT(Translate);
KV_LINK_COMPONENT(RotateAnimation);
KV_LINK_COMPONENT(ImageFiller);
KV_LINK_COMPONENT(ImageScroller);
KV_LINK_COMPONENT(SpriteAnimation);
KV_LINK_COMPONENT(Traverse);
KV_LINK_COMPONENT(KeyFrameAnimation);
KV_LINK_COMPONENT(Rotate);
KV_LINK_COMPONENT(Rotate360);
KV_LINK_COMPONENT(RotateObj);
KV_LINK_COMPONENT(DynamicObjectRotation);

// track
KV_LINK_COMPONENT(Block);
KV_LINK_COMPONENT(BlockGenerator);
KV_LINK_COMPONENT(BlockVariant);
KV_LINK_COMPONENT(ThemeLoader);
KV_LINK_COMPONENT(SkyboxConfiguration);
KV_LINK_COMPONENT(RealtimeReflectionFromCamera);
KV_LINK_COMPONENT(Chunk);
KV_LINK_COMPONENT(ChunkController);
KV_LINK_COMPONENT(ChunkItemController);
KV_LINK_COMPONENT(ChunkItem);
KV_LINK_COMPONENT(ChunkElementDataProvider);
KV_LINK_COMPONENT(DynamicTree);
KV_LINK_COMPONENT(DynamicTumbleWeed);
KV_LINK_COMPONENT(Obstacle);
KV_LINK_COMPONENT(ObstaclesController);
KV_LINK_COMPONENT(CurveModifier);

// screens
KV_LINK_COMPONENT(ThemePopup);

// start-up and lobby
KV_LINK_COMPONENT(LoadingScreen);
KV_LINK_COMPONENT(ToastNotice);
KV_LINK_COMPONENT(SplashScreen);
// The spelling is part of the key: it has to agree letter for letter with the registering source
// file, and a scene file's type has to use the same text.
KV_LINK_COMPONENT(LanguageSelactionScreen);
KV_LINK_COMPONENT(TutorialScreen);
KV_LINK_COMPONENT(AppUpdatePopup);
KV_LINK_COMPONENT(HomeScreen);
KV_LINK_COMPONENT(RaceSelectionScreen);
KV_LINK_COMPONENT(VideoPlayerManager);

// race choice and matchmaking
KV_LINK_COMPONENT(VehicleModeScreen);
KV_LINK_COMPONENT(BetAmountSelectionPopup);
KV_LINK_COMPONENT(BetAmountSelectionItem);
KV_LINK_COMPONENT(QuickRacePopup);
KV_LINK_COMPONENT(QuickRaceItem);
KV_LINK_COMPONENT(CreateRaceScreen);
KV_LINK_COMPONENT(CoinAmountSelectionPopup);
KV_LINK_COMPONENT(SelectRaceAmountItem);
KV_LINK_COMPONENT(MatchMakingScreen);
KV_LINK_COMPONENT(JoinPrivateRacePopup);

// server client and analytics
KV_LINK_COMPONENT(APIManager);
KV_LINK_COMPONENT(AnalyticsTracker);

// push, attribution and social SDK
KV_LINK_COMPONENT(PushNotificationManager);
KV_LINK_COMPONENT(DeepLinkEventsController);
KV_LINK_COMPONENT(SocialSdkManager);

// multiplayer
KV_LINK_COMPONENT(MultiplayerManager);
KV_LINK_COMPONENT(DisconnectsRecovery);
// The group headings only help the reader: BikeNetworkSync, for instance, is listed under bike
// race and practice.
KV_LINK_COMPONENT(CarNetworkSync);

// content
KV_LINK_COMPONENT(AssetBundlePreLoader);
KV_LINK_COMPONENT(AssetBundleGhostDownloader);
KV_LINK_COMPONENT(AssetBundleDownloadScreen);

// showroom and garage
KV_LINK_COMPONENT(VisualizationController);
KV_LINK_COMPONENT(VisualizerData);
KV_LINK_COMPONENT(CarVisualizer);
KV_LINK_COMPONENT(BikeVisualizer);
KV_LINK_COMPONENT(CharacterVisualizer);
KV_LINK_COMPONENT(VehicleCustomizer);
KV_LINK_COMPONENT(VehicleColor);
KV_LINK_COMPONENT(VehicleVisulizerLoader);
// Car and Bike are components, while the enumerations CarType and BikeType need no line: template
// files reach their names through PrefabEnumNames.
KV_LINK_COMPONENT(Car);
KV_LINK_COMPONENT(Bike);
KV_LINK_COMPONENT(CarSelectedID);
KV_LINK_COMPONENT(VehicleCustomisationScreen);
KV_LINK_COMPONENT(CarCustomisationScreen);
KV_LINK_COMPONENT(BikeCustmisationScreen);
KV_LINK_COMPONENT(CarPopup);
KV_LINK_COMPONENT(BikePopup);

// wallet
KV_LINK_COMPONENT(AddMoneyGatewayIntegration);
KV_LINK_COMPONENT(AddMoneyScreen);

// profile, settings and information popups
KV_LINK_COMPONENT(ProfileScreen);
KV_LINK_COMPONENT(EmailOtpPopup);
KV_LINK_COMPONENT(AvatarPopup);
KV_LINK_COMPONENT(SettingPopup);
KV_LINK_COMPONENT(LogoutPopup);
KV_LINK_COMPONENT(FAQPopup);
KV_LINK_COMPONENT(FAQDetails);
KV_LINK_COMPONENT(ContactUsPopup);
KV_LINK_COMPONENT(TermsAndConditionPopup);
KV_LINK_COMPONENT(RulesPopup);
KV_LINK_COMPONENT(ConfirmationPopup);

// withdrawals
KV_LINK_COMPONENT(WithdrawMoneyPopup);
KV_LINK_COMPONENT(UPIMoneyScreen);
KV_LINK_COMPONENT(BankTransferMoneyScreen);
KV_LINK_COMPONENT(TransactionRecordPopup);
KV_LINK_COMPONENT(WithdrawalHistoryPopup);
KV_LINK_COMPONENT(WalletHistoryItem);
KV_LINK_COMPONENT(WithdrawalHistoryItem);

// sign-up and login
KV_LINK_COMPONENT(SignupScreen);
KV_LINK_COMPONENT(LoginScreen);
KV_LINK_COMPONENT(SignupOtpPopup);
KV_LINK_COMPONENT(LoginOtpPopup);
KV_LINK_COMPONENT(TandCPopup);
// leaderboards, race history, referral and bonus
KV_LINK_COMPONENT(LeaderboardPopup);
KV_LINK_COMPONENT(BonusLeaderboardPopup);
KV_LINK_COMPONENT(LeaderboardItem);
KV_LINK_COMPONENT(ShareRank);
KV_LINK_COMPONENT(GameHistoryPopup);
KV_LINK_COMPONENT(RaceHistoryItem);
KV_LINK_COMPONENT(ReferralPopup);
KV_LINK_COMPONENT(ReferralRecordPopup);
KV_LINK_COMPONENT(ReferralHistoryItem);
KV_LINK_COMPONENT(BonusPopup);
KV_LINK_COMPONENT(BonusItem);

// race: synchronised countdowns
KV_LINK_COMPONENT(RaceCountdownTimer);
KV_LINK_COMPONENT(GameCountdownTimer);
KV_LINK_COMPONENT(RespawnTimer);

// The empty body is deliberate. A call to this function makes the linker take in this file, and
// with it the entries, which stand at namespace scope and are not statements that run here. Those
// below the function therefore count just like those above it, and the position of a new entry
// relative to the function does not matter.
void Korvane::RegisterGameComponents() {
    // The lines above did the work when this file was linked, which calling this ensures.
}

// race screens
KV_LINK_COMPONENT(GameplayScreen);
KV_LINK_COMPONENT(ExitRacePopup);
KV_LINK_COMPONENT(GameExitPopup);
KV_LINK_COMPONENT(LoopSoundPlayer);
KV_LINK_COMPONENT(RaceWinnerScreen);
KV_LINK_COMPONENT(RaceLoserScreen);
KV_LINK_COMPONENT(PlayagainPopup);
KV_LINK_COMPONENT(ResultAnimHandler);
KV_LINK_COMPONENT(RaceFinishCameraAnimation);
KV_LINK_COMPONENT(RaceScreensSample);
KV_LINK_COMPONENT(DirectionArrow);
KV_LINK_COMPONENT(Minimap);
KV_LINK_COMPONENT(ResultBlockThemeSelector);

// race controller
KV_LINK_COMPONENT(GameManager);
KV_LINK_COMPONENT(PlayerManager);
KV_LINK_COMPONENT(RaceCar);
KV_LINK_COMPONENT(CarMultiplayer);
KV_LINK_COMPONENT(CarNetworkSpawner);
KV_LINK_COMPONENT(CameraController);
KV_LINK_COMPONENT(RaceBot);

// bike race and practice
KV_LINK_COMPONENT(BikeMultiplayer);
KV_LINK_COMPONENT(BikeNetworkSpawner);
KV_LINK_COMPONENT(BikeNetworkSync);
KV_LINK_COMPONENT(CarPracticeManager);
KV_LINK_COMPONENT(BikePracticeManager);
KV_LINK_COMPONENT(PracticeMode);
// A new component takes two steps: KV_REGISTER_COMPONENT_AS in its own source file and a line here
// with the same name. Helpers that are not components, such as EventSubscriptions, get neither.
KV_LINK_COMPONENT(WaitingPractice);
