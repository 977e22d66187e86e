/*
 * Plays effects on a ring of channels and music on a channel of its own, finding clips by sound
 * name. Init must build the channels before anything can sound. A named effect goes from Play
 * through the cache, or LoadClip on a miss, to PlayOnNextChannel, which starts it and picks the
 * channel for the next one. PlayBGM keeps one current music clip and its name, which resuming and
 * the music switch rely on. Cache keys hold no machine number, so Clear must run between machines,
 * or a name both use would still give the first one's clip.
 */
#include "core/SoundManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include <fmt/format.h>

#include "core/DataManager.h"
#include "plat/application.h"
#include "plat/asset.h"
#include "plat/audio.h"
#include "plat/csformat.h"
#include "plat/engine.h"
#include "plat/log.h"
#include "plat/resources.h"

namespace {

// A name that contains "." is cut before its first "." for the path.
std::string_view PathName(std::string_view soundName) {
  const size_t dot = soundName.find('.');
  return dot == std::string_view::npos ? soundName : soundName.substr(0, dot);
}

// The machine whose folder the machine sounds come from. No machine is open at -1 (after one was
// left): the lobby's sounds then come from the folder it used before any machine, "000".
int CurrentSlotIndex() {
  if (!DataManager::HasInstance()) return 0;
  const DataManager* data = DataManager::Instance();
  // SlotIndex -1 and a missing player record both give 0, which LoadClip turns into folder "000";
  // 7 becomes "007".
  return data->myInfo ? std::max(data->myInfo->SlotIndex, 0) : 0;
}

// Compares the last four characters without regard to case, so "Spin.MP3" counts. The unsigned
// char parameter matters: tolower is undefined for negative char values.
bool EndsWithAudioExtension(std::string_view name) {
  if (name.size() < 4) return false;
  std::string tail(name.substr(name.size() - 4));
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return tail == ".mp3" || tail == ".ogg" || tail == ".wav";
}

plat::AudioSource* MakeChannel(plat::GameObject& parent, const std::string& name, bool loop) {
  plat::GameObject* go = plat::GameObject::Create(name, &parent);
  auto* source = go->AddComponent<plat::AudioSource>();
  source->rolloffMode = plat::AudioRolloffMode::Linear;
  source->dopplerLevel = 0;
  source->loop = loop;
  return source;
}

// The machine folders whose missing manifest was already reported in this engine's run.
std::set<std::string>& ReportedFolders() {
  static std::set<std::string> folders;
  return folders;
}
const bool kReportedFoldersReset = plat::RegisterStaticReset([] { ReportedFolders().clear(); });

// A machine's folder without its manifest holds no sound: said once per folder, naming the
// manifest and the machine, rather than never (every clip would quietly be missing).
void CheckMachineManifest(const std::string& folder) {
  (void)kReportedFoldersReset;
  const plat::Engine* engine = plat::Engine::currentOrNull();
  const MyInfo* me = DataManager::Player();
  if (!engine || !me || me->SlotIndex < 0 || ReportedFolders().count(folder)) return;  // only a machine's own
  // Recorded before the check, so a folder is tested on disk once per run, whether its manifest
  // exists or not.
  ReportedFolders().insert(folder);
  const std::string manifest = fmt::format("Sounds/{}/clips.json", folder);
  std::error_code ec;
  // The error_code overload keeps a file system failure from throwing; such a failure counts as a
  // missing manifest.
  if (!std::filesystem::is_regular_file(engine->config().resourcesDir / manifest, ec))
    plat::Log::Error(fmt::format("SoundManager:: machine {}'s sound manifest \"{}\" is missing; its sounds are silent",
                                 CurrentSlotIndex(), manifest));
}

}  // namespace

const plat::AudioClip* SoundManager::LoadClip(std::string_view soundName, bool isLocal) {
  const std::string folder = isLocal ? std::string("local") : plat::cs::Format("{0:000}", CurrentSlotIndex());
  if (!isLocal) CheckMachineManifest(folder);
  return plat::Resources::Load<plat::AudioClip>(fmt::format("Sounds/{}/{}", folder, PathName(soundName)));
}

void SoundManager::Log(std::string_view msg) const {
  if (!isDebugLog) return;
  plat::Log::Info(fmt::format("SoundManager:: SlotIndex {}", CurrentSlotIndex()));
  plat::Log::Info(msg);
}

// Builds the channels as child objects and starts with empty caches. The object names count from 1
// and the indexes from 0, so channels[0] is "AudioSource(Channel1)".
void SoundManager::Init() {
  Log("SoundManager.Init():: Initialize SoundManager...");
  if (isDontDestroy && plat::Application::isPlaying() && !gameObject().transform().parent())
    plat::DontDestroyOnLoad(&gameObject());
  channels.clear();
  for (int i = 0; i < numberOfChannels; ++i)
    channels.emplace_back(MakeChannel(gameObject(), fmt::format("AudioSource(Channel{})", i + 1), false));
  channelIndex = 0;
  currentIndex = 0;
  lobby_clip.clear();
  slot_clip.clear();
  lobby_bgms.clear();
  slot_bgms.clear();
  bgmAudioSource = MakeChannel(gameObject(), "AudioSource(BGM)", true);
}

void SoundManager::Dispose() {
  Log("SoundManager.Dispose():: Destroy SoundManager...");
  if (plat::AudioSource* bgm = bgmAudioSource.get()) bgm->Stop();
  IsEffectOn = false;
  lobby_clip.clear();
  slot_clip.clear();
  lobby_bgms.clear();
  slot_bgms.clear();
  // Destroys the whole GameObject, since MakeChannel made one per source; removing only the
  // component would leave an empty object behind.
  for (const auto& channel : channels)
    if (plat::AudioSource* c = channel.get()) plat::Destroy(&c->gameObject());
  channels.clear();
  bgmAudioClip = nullptr;
  if (plat::AudioSource* bgm = bgmAudioSource.get()) plat::Destroy(&bgm->gameObject());
  bgmAudioSource.reset();
}

// Clips are cached under the name as given, while LoadClip cuts it at the first dot: "spin" and
// "spin.mp3" load the same path but fill two entries. The switch is tested first, so nothing is
// loaded while effects are off.
void SoundManager::Play(std::string_view soundName, float volume, float pitch, bool loop, bool isLocal) {
  if (!IsEffectOn) return;
  ClipCache& cache = isLocal ? lobby_clip : slot_clip;
  auto it = cache.find(soundName);
  if (it == cache.end()) {
    const plat::AudioClip* clip = LoadClip(soundName, isLocal);
    // A failed load is not cached, so the next call with this name tries again.
    if (!clip) {
      LogError(fmt::format("SoundManager.Play():: The {} sound is not found.", soundName));
      return;
    }
    it = cache.emplace(std::string(soundName), clip).first;
  }
  PlayOnNextChannel(it->second, volume, pitch, loop, soundName);
}

// `isLocal` only chooses a cache and a folder, and a clip passed directly needs neither. A null
// clip plays nothing.
void SoundManager::Play(const plat::AudioClip* sound, float volume, float pitch, bool loop, bool isLocal) {
  (void)isLocal;
  if (!IsEffectOn || !sound) return;
  PlayOnNextChannel(sound, volume, pitch, loop, sound->name);
}

// Plays on the channel the previous call chose, then chooses one for the next call. The list is
// empty before Init and after Dispose, and then nothing plays.
void SoundManager::PlayOnNextChannel(const plat::AudioClip* clip, float volume, float pitch, bool loop,
                                     std::string_view name) {
  if (channels.empty()) return;
  plat::AudioSource* channel = channels[static_cast<size_t>(channelIndex)].get();
  if (!channel) return;
  channel->volume = volume;
  channel->pitch = pitch;
  channel->loop = loop;
  channel->clip = clip;
  channel->Play();
  currentIndex = channelIndex;

  // The next idle channel in the ring, looking at no more than all of them; when all are busy,
  // the successor of the one just used.
  const int used = channelIndex;
  // The successor is the fallback, set before the search. After channel 3, with 4 busy and 5 idle,
  // the result is 5; with all busy it is 4, whose sound the next effect replaces. The remainder
  // wraps 14 to 0.
  channelIndex = (used + 1) % numberOfChannels;
  for (int k = 1; k <= numberOfChannels; ++k) {
    const int candidate = (used + k) % numberOfChannels;
    plat::AudioSource* next = channels[static_cast<size_t>(candidate)].get();
    if (next && !next->isPlaying()) {
      channelIndex = candidate;
      break;
    }
  }
  if (isDebugLog) {
    Log(plat::cs::Format("SoundManager.Play():: channels[{0}] isPlaying={1} soundName={2}", currentIndex,
                         channel->isPlaying(), name));
  }
}

// The clip's name need only end the given name, so a folder in front does not matter:
// "fx/click.mp3" is cut to "fx/click" and stops clips named "click". Every matching channel stops,
// not just the first.
void SoundManager::Stop(std::string_view soundName) {
  std::string_view name = soundName;
  if (EndsWithAudioExtension(name)) name = PathName(name);
  for (size_t i = 0; i < channels.size(); ++i) {
    plat::AudioSource* channel = channels[i].get();
    if (!channel || !channel->clip || !channel->isPlaying()) continue;
    if (!name.ends_with(channel->clip->name)) continue;
    channel->Stop();
    if (isDebugLog) {
      Log(plat::cs::Format("SoundManager.Stop():: channels[{0}] isPlaying={1} soundName={2}", static_cast<int>(i),
                           channel->isPlaying(), name));
    }
  }
}

void SoundManager::StopAll() {
  Log("SoundManager::StopAll():: ...");
  for (const auto& ref : channels)
    if (plat::AudioSource* c = ref.get(); c && c->clip && c->isPlaying()) c->Stop();
}

void SoundManager::Pause() {
  for (const auto& ref : channels)
    if (plat::AudioSource* c = ref.get(); c && c->clip && c->isPlaying()) c->Pause();
}

void SoundManager::Resume() {
  for (const auto& ref : channels)
    if (plat::AudioSource* c = ref.get(); c && c->clip) c->Play();
}

// Flips each channel's own flag, so a second call undoes the first. Playing another clip does not
// reset it.
void SoundManager::Mute() {
  for (const auto& ref : channels)
    if (plat::AudioSource* c = ref.get()) c->mute = !c->mute;
}

// Loads only when the name changes; the same name reuses the clip and applies the new volume,
// pitch and loop. If a new name has no clip, the current music and its name stay as they were.
void SoundManager::PlayBGM(std::string_view soundName, float volume, float pitch, bool loop, bool isLocal) {
  plat::Log::Info(fmt::format("PlayBGM - {}", soundName));
  if (soundName != bgmSoundName) {
    const plat::AudioClip* clip = LoadClip(soundName, isLocal);
    if (!clip) {
      LogError(fmt::format("SoundManager.PlayBGM():: The {} sound is not found.", soundName));
      return;
    }
    bgmAudioClip = clip;
    bgmSoundName = std::string(soundName);
  }
  plat::AudioSource* bgm = bgmAudioSource.get();
  if (!bgm) return;
  bgm->volume = volume;
  bgm->pitch = pitch;
  bgm->loop = loop;
  bgm->clip = bgmAudioClip;
  // With music switched off, the clip and settings are still stored, so SetIsBgmOn(true) can start
  // it later.
  if (isBgmOn) bgm->Play();
  if (isDebugLog) Log(plat::cs::Format("SoundManager.PlayBGM():: soundName={0} loop={1}", soundName, loop));
}

void SoundManager::StopBGM() {
  plat::Log::Info("StopBGM");
  if (plat::AudioSource* bgm = bgmAudioSource.get()) bgm->Stop();
}

void SoundManager::PauseBGM() {
  plat::Log::Info("PauseBGM");
  if (plat::AudioSource* bgm = bgmAudioSource.get()) bgm->Pause();
}

void SoundManager::ResumeBGM() {
  plat::Log::Info("ResumeBGM");
  // Never plays music the player has switched off.
  if (!isBgmOn) return;
  if (plat::AudioSource* bgm = bgmAudioSource.get()) bgm->Play();
}

void SoundManager::MuteBGM() {
  plat::Log::Info("MuteBGM");
  if (plat::AudioSource* bgm = bgmAudioSource.get()) bgm->mute = !bgm->mute;
}

// A matching name is not enough, since the name stays set after StopBGM.
bool SoundManager::IsPlayingBGM(std::string_view soundName) const {
  const plat::AudioSource* bgm = bgmAudioSource.get();
  return soundName == bgmSoundName && bgm && bgm->isPlaying();
}

plat::AudioSource* SoundManager::BgmSource() const { return bgmAudioSource.get(); }

void SoundManager::SetIsBgmOn(bool on) {
  if (!on) {
    isBgmOn = false;
    StopBGM();
    return;
  }
  // The flag first, so that the resume sees the music switched on.
  isBgmOn = true;
  if (!bgmSoundName.empty()) ResumeBGM();
}

void SoundManager::Clear() {
  StopAll();
  StopBGM();
  slot_clip.clear();
  slot_bgms.clear();
  bgmAudioClip = nullptr;
  // PlayBGM loads only on a changed name; if this kept its value, asking for the same music again
  // would use the null clip set above.
  bgmSoundName.clear();
}

// Loads from "Sounds/" directly, not "Sounds/local/", but stores under the key that a local Play
// looks up, so a name cached here is used ahead of the local folder.
void SoundManager::LobbyCache(std::string_view soundName) {
  if (lobby_clip.contains(soundName)) {
    Log(fmt::format("already - Sounds / {}", soundName));
    return;
  }
  const plat::AudioClip* clip = plat::Resources::Load<plat::AudioClip>(fmt::format("Sounds/{}", soundName));
  if (!clip) {
    Log(fmt::format("error - Sounds / {}", soundName));
    return;
  }
  lobby_clip.emplace(std::string(soundName), clip);
  Log(fmt::format("cache - Sounds / {}", soundName));
}

// Play finds an entry put here before it tries to load, and a second insert under the same name
// replaces the first. Null is ignored, since a cached null would count as found and prevent the
// load.
void SoundManager::InsertSound(std::string_view name, const plat::AudioClip* clip) {
  if (clip) slot_clip.insert_or_assign(std::string(name), clip);
}

void SoundManager::InsertBGM(std::string_view name, const plat::AudioClip* clip) {
  if (clip) slot_bgms.insert_or_assign(std::string(name), clip);
}

// The sound comes from the current machine's folder, at volume and pitch 1. Without a SoundManager
// instance the call does nothing.
void AnimationSoundPlayer::Play(const std::string& str) {
  if (SoundManager* s = SoundManager::Instance()) s->Play(str, false);
}

void AnimationSoundPlayer::LoopPlay(const std::string& str) {
  if (SoundManager* s = SoundManager::Instance()) s->Play(str, true);
}

void AnimationSoundPlayer::Stop(const std::string& str) {
  if (SoundManager* s = SoundManager::Instance()) s->Stop(str);
}
