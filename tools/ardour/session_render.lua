-- Headless Ardour session that plays a few notes through one instrument and exports a WAV.
-- Run by tools/ardour/ardour_check.py as `ardour7-lua session_render.lua`; settings come from
-- the environment:
--   OSTREL_LUA_DIR       session folder to create (must not exist yet)
--   OSTREL_LUA_PLUGIN    instrument name or URI ("Ostrel")
--   OSTREL_LUA_TYPE      "VST3" or "LV2"
--   OSTREL_LUA_NOTES     "pitch:startBeat:lengthBeats,..." relative to the region start
--   OSTREL_LUA_BEATS     length of the export in beats (120 bpm, so a beat is 0.5 s)
--   OSTREL_LUA_PARAM     optional "Name=value": after the first export, set that parameter,
--                        export again, save, reopen the session, read it back, export a third time
-- Every step prints an "OSTREL-LUA" line; the last line of a good run is "OSTREL-LUA-OK".
-- Ardour may crash while tearing down after that line: the caller judges by it and the files.

local function say(...)
  print("OSTREL-LUA", ...)
end

local function fail(msg)
  print("OSTREL-LUA-FAIL " .. msg)
  error(msg)
end

local dir = os.getenv("OSTREL_LUA_DIR") or fail("OSTREL_LUA_DIR not set")
local plugin_name = os.getenv("OSTREL_LUA_PLUGIN") or fail("OSTREL_LUA_PLUGIN not set")
local plugin_type = os.getenv("OSTREL_LUA_TYPE") or "VST3"
local notes_text = os.getenv("OSTREL_LUA_NOTES") or fail("OSTREL_LUA_NOTES not set")
local total_beats = tonumber(os.getenv("OSTREL_LUA_BEATS") or "8")
local param_text = os.getenv("OSTREL_LUA_PARAM") or ""
local session_name = "render"
local rate = 48000
local ticks_per_beat = 1920 -- Temporal::Beats resolution
local wav_preset = "75969a1c-3133-4694-864b-a1fa50e43348" -- the stock "WAV" export preset

local notes = {}
for pitch, start, len in notes_text:gmatch("(%d+):([%d%.]+):([%d%.]+)") do
  notes[#notes + 1] = { tonumber(pitch), tonumber(start), tonumber(len) }
end
if #notes == 0 then fail("no notes in OSTREL_LUA_NOTES") end

local types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
local ptype = types[plugin_type] or fail("unknown plugin type " .. plugin_type)

local track_name = "Instrument"

local function find_track()
  local route = Session:route_by_name(track_name)
  if route:isnil() then fail("session has no track " .. track_name) end
  return route
end

-- The instrument is the track's first plug-in.
local function instrument(track)
  local proc = track:nth_plugin(0)
  if proc:isnil() then fail("track has no plug-in") end
  return proc
end

-- Ardour addresses a plug-in parameter by its index among the control ports.
local function find_param(proc, label)
  local plug = proc:to_insert():plugin(0)
  local n = 0
  for j = 0, plug:parameter_count() - 1 do
    if plug:parameter_is_control(j) then
      if plug:parameter_is_input(j) and plug:parameter_label(j) == label then return n end
      n = n + 1
    end
  end
  fail("no parameter " .. label)
end

local function export(name)
  local samples = math.floor(total_beats * 0.5 * rate)
  local se = Session:simple_export()
  se:set_name(name)
  se:set_folder(ARDOUR.LuaAPI.build_filename(dir, "out"))
  se:set_range(0, samples)
  if not se:set_preset(wav_preset) then fail("no WAV export preset") end
  if not se:check_outputs() then fail("nothing to export") end
  if not se:run_export() then fail("export failed: " .. name) end
  say("exported", ARDOUR.LuaAPI.build_filename(dir, "out", name .. ".wav"))
end

-- 1. Session, track and instrument.
if not create_session(dir, session_name, rate) then fail("cannot create session in " .. dir) end
say("session", Session:path(), "rate", Session:nominal_sample_rate())

local info = ARDOUR.LuaAPI.new_plugin_info(plugin_name, ptype)
if info:isnil() then fail("plug-in not found: " .. plugin_name .. " (" .. plugin_type .. ")") end
local tl = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
  ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, track_name,
  ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local track
for t in tl:iter() do track = t end
if not track then fail("cannot add a MIDI track") end
local proc = instrument(track)
say("track", track:name(), "plug-in", proc:display_name())

-- 2. A seed region, recorded from the virtual keyboard (Lua cannot create a MIDI region).
local vk = AudioEngine:get_port_by_name("x-virtual-keyboard")
if vk:isnil() then fail("no x-virtual-keyboard port") end
local input = track:input():nth(0)
vk:connect(input:name())
if not vk:connected_to(input:name()) then fail("cannot connect the virtual keyboard") end
local keyboard = vk:to_asyncmidiport()
local parser = ARDOUR.RawMidiParser()
local function send(bytes)
  for _, b in ipairs(bytes) do
    if parser:process_byte(b) then keyboard:write(parser:midi_buffer(), parser:buffer_size(), 0) end
  end
end

track:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
Session:maybe_enable_record(false)
Session:request_locate(0, false, ARDOUR.LocateTransportDisposition.MustStop,
  ARDOUR.TransportRequestSource.TRS_UI)
sleep(0.3)
Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
sleep(0.3)
if not Session:actively_recording() then fail("transport is not recording") end
send({ 0x90, 60, 100 })
sleep(0.3)
send({ 0x80, 60, 0 })
sleep(0.4)
Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
for _ = 1, 50 do
  if Session:transport_stopped() then break end
  sleep(0.1)
end
track:rec_enable_control():set_value(0, PBD.GroupControlDisposition.NoGroup)
Session:disable_record(false, false)

local region
for r in track:playlist():region_list():iter() do region = r:to_midiregion() end
if not region or region:isnil() then fail("no region was recorded") end

-- 3. Replace the seed notes with the test notes and cover the whole export range.
local model = region:model()
local cmd = model:new_note_diff_command("test notes")
for n in ARDOUR.LuaAPI.note_list(model):iter() do cmd:remove(n) end
for _, n in ipairs(notes) do
  local start_ticks = math.floor(n[2] * ticks_per_beat + 0.5)
  local len_ticks = math.floor(n[3] * ticks_per_beat + 0.5)
  cmd:add(ARDOUR.LuaAPI.new_noteptr(1, Temporal.Beats(0, start_ticks), Temporal.Beats(0, len_ticks), n[1], 100))
end
model:apply_command(Session, cmd)
region:set_position(Temporal.timepos_t(0))
region:set_length(Temporal.timecnt_t(math.floor(total_beats * 0.5 * rate)))
for n in ARDOUR.LuaAPI.note_list(model):iter() do
  say("note", n:note(), "at", n:time():str(), "length", n:length():str())
end
say("region", region:position():samples(), region:length():samples())

-- 4. Render.
export("default")

if param_text ~= "" then
  local pname, pvalue = param_text:match("^(.-)=([%-%d%.eE]+)$")
  if not pname then fail("bad OSTREL_LUA_PARAM " .. param_text) end
  local which = find_param(proc, pname)
  local before = ARDOUR.LuaAPI.get_processor_param(proc, which, true)
  if not ARDOUR.LuaAPI.set_processor_param(proc, which, tonumber(pvalue)) then
    fail("cannot set " .. pname)
  end
  local now = ARDOUR.LuaAPI.get_processor_param(proc, which, true)
  say(string.format("param %s before %.6f set %.6f", pname, before, now))
  export("param")

  Session:save_state("", false, false, false, false, false)
  close_session()
  if not load_session(dir, session_name) then fail("cannot reopen the session") end
  local reopened = ARDOUR.LuaAPI.get_processor_param(instrument(find_track()), which, true)
  say(string.format("param %s reopened %.6f", pname, reopened))
  print(string.format("OSTREL-LUA-PARAM %s %.6f %.6f %.6f", pname, before, now, reopened))
  export("reopened")
end

Session:save_state("", false, false, false, false, false)
print("OSTREL-LUA-OK")
