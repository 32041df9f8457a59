/*
 * Implements the counted patch and sample handles: construction from a record, copying and
 * assignment go through Take and Drop, loading is passed on to seInterface, and the name order and
 * the speech test read the record's name.
 */
#include "src/Shared/Cross/seInterface2/PatchID.h"

#include <cstring>

#include "src/Shared/Cross/seInterface2/SoundParamManager.h"
#include "src/Shared/Cross/seInterface2/seInterface.h"

const PatchID PatchID::ID_Invalid;
const SampleID SampleID::ID_Invalid;

namespace {
template <class Info>
void Take(Info* info)
{
    if (info != nullptr)
        info->count.fetch_add(1, std::memory_order_relaxed);
}
template <class Info>
void Drop(Info* info)
{
    // fetch_sub returns the count before the drop, so 1 means this was the last handle. A record
    // that is not orphaned stays allocated at count 0.
    if (info != nullptr && info->count.fetch_sub(1, std::memory_order_acq_rel) == 1 && info->orphaned.load())
        delete info;
}
}  // namespace

PatchID::PatchID(const char* name, PatchBase* patch) : m_info(new Info)
{
    m_info->name = name != nullptr ? name : "";
    m_info->patch = patch;
    m_info->count = 1;
}

PatchID::PatchID(Info* info) : m_info(info) { Take(m_info); }

PatchID::PatchID(const PatchID& o) : m_info(o.m_info) { Take(m_info); }

PatchID& PatchID::operator=(const PatchID& o)
{
    Info* previous = m_info;
    // Taken before the old record is dropped, so that assigning a handle to itself cannot bring
    // the count to 0 and free an orphaned record midway.
    Take(o.m_info);
    m_info = o.m_info;
    Drop(previous);
    return *this;
}

PatchID::~PatchID() { Drop(m_info); }

bool PatchID::Load(const char* name) { return seInterface::LoadPatchID(*this, name); }

const char* PatchID::GetFileName() const { return m_info != nullptr ? m_info->name.c_str() : ""; }

bool PatchID::isSpeech() const
{
    static const char kSpeech[] = "Data:Sound/Speech";
    if (m_info == nullptr)
        return false;
    const std::string& name = m_info->name;
    const size_t n = sizeof kSpeech - 1;
    // The name must go on past the folder with a separator: "Data:Sound/Speech/a" passes, while
    // "Data:Sound/Speeches/a" and the bare folder do not.
    if (name.size() <= n || (name[n] != '/' && name[n] != '\\'))
        return false;
    return SoundParamManager::Data::pathCmp(name.substr(0, n).c_str(), kSpeech) == 0;
}

SampleID::SampleID(Info* info) : m_info(info) { Take(m_info); }

SampleID::SampleID(const SampleID& o) : number(o.number), weight(o.weight), group(o.group), m_info(o.m_info)
{
    Take(m_info);
}

SampleID& SampleID::operator=(const SampleID& o)
{
    Info* previous = m_info;
    Take(o.m_info);
    m_info = o.m_info;
    number = o.number;
    weight = o.weight;
    group = o.group;
    Drop(previous);
    return *this;
}

SampleID::~SampleID() { Drop(m_info); }

bool SampleID::Load(const char* name, int32_t destination, bool stream, int32_t* rate, short* bits, short* channels,
                    int32_t* extra)
{
    return seInterface::LoadSampleID(*this, name, destination, stream, rate, bits, channels, extra);
}

bool PatchIDInfoLess::operator()(const PatchID::Info* a, const PatchID::Info* b) const
{
    return std::strcmp(a->name.c_str(), b->name.c_str()) < 0;
}
