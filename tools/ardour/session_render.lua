-- Headless Ardour session that plays a few notes through one instrument and exports WAVs.
-- Run by tools/ardour/ardour_check.py as `ardour7-lua session_render.lua`; settings come from
-- the environment:
--   OSTREL_LUA_MODE      "create" (default): new session, track, notes, exports, save;
--                        "reopen": load the saved session, read the parameter, export again
--                        (a separate process: reopening inside one process crashes Ardour 7.3)
--   OSTREL_LUA_DIR       session folder ("create" needs a path that does not exist yet)
--   OSTREL_LUA_PLUGIN    instrument name or URI ("Ostrel")
--   OSTREL_LUA_TYPE      "VST3" or "LV2"
--   OSTREL_LUA_TIMING    optional "1": print "OSTREL-LUA-COST <cpu s>" for the first export
--                        (the process's CPU time across its threads, Ardour's own included)
--   OSTREL_LUA_NOTES     "pitch:startBeat:lengthBeats,..." from the session start
--   OSTREL_LUA_BEATS     length of every export in beats (120 bpm: a beat is 0.5 s)
--   OSTREL_LUA_SETUP     optional "Name=value;Name=value": parameters set before recording
--   OSTREL_LUA_PARAM     optional "Name=value": after the first export set that parameter
--                        and export again; "reopen" reads it back
--   OSTREL_LUA_AUTOMATION  optional "Name=value@beat,value@beat,...": after saving, play that
--                        parameter from an automation lane through these points and export
-- Exports land in OSTREL_LUA_DIR/out as default.wav, param.wav, automated.wav and reopened.wav.
-- Every step prints an "OSTREL-LUA" line; a good run ends with the line "OSTREL-LUA-OK".
-- Ardour may hang or crash while tearing down after that: the caller judges by that line and
-- the files, not by the exit code.

local function say(...)
  print("OSTREL-LUA", ...)
end

local function fail(msg)
  print("OSTREL-LUA-FAIL " .. msg)
  error(msg)
end

local mode = os.getenv("OSTREL_LUA_MODE") or "create"
local dir = os.getenv("OSTREL_LUA_DIR") or fail("OSTREL_LUA_DIR not set")
local plugin_name = os.getenv("OSTREL_LUA_PLUGIN") or fail("OSTREL_LUA_PLUGIN not set")
local timing = os.getenv("OSTREL_LUA_TIMING") == "1"
local plugin_type = os.getenv("OSTREL_LUA_TYPE") or "VST3"
local total_beats = tonumber(os.getenv("OSTREL_LUA_BEATS") or "8")
local param_text = os.getenv("OSTREL_LUA_PARAM") or ""
local setup_text = os.getenv("OSTREL_LUA_SETUP") or ""
local automation_text = os.getenv("OSTREL_LUA_AUTOMATION") or ""
local session_name = "render"
local track_name = "Instrument"
local rate = 48000
local samples_per_beat = rate / 2 -- the new session's tempo is 120 bpm
local ticks_per_beat = 1920 -- resolution of Temporal.Beats
local wav_preset = "75969a1c-3133-4694-864b-a1fa50e43348" -- the stock "WAV" export preset

local types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
local ptype = types[plugin_type] or fail("unknown plug-in type " .. plugin_type)

local function parse_assignment(text)
  local name, value = text:match("^%s*(.-)%s*=%s*([%-%d%.eE]+)%s*$")
  if not name then fail("bad parameter setting " .. text) end
  return name, tonumber(value)
end

local param_name, param_value
if param_text ~= "" then param_name, param_value = parse_assignment(param_text) end

-- The instrument is the track's first plug-in.
local function instrument()
  local route = Session:route_by_name(track_name)
  if route:isnil() then fail("session has no track " .. track_name) end
  local proc = route:nth_plugin(0)
  if proc:isnil() then fail("track has no plug-in") end
  return proc
end

-- Ardour's Lua addresses a plug-in parameter by its index among the control ports; automation
-- goes by the plug-in's own parameter index. Returns both.
local function find_param(proc, label)
  local plug = proc:to_insert():plugin(0)
  local n = 0
  for j = 0, plug:parameter_count() - 1 do
    if plug:parameter_is_control(j) then
      if plug:parameter_is_input(j) and plug:parameter_label(j) == label then return n, j end
      n = n + 1
    end
  end
  fail("no parameter " .. label)
end

-- Sets a parameter through the host and returns (value before, value read back).
local function set_param(proc, name, value)
  local which = find_param(proc, name)
  local before = ARDOUR.LuaAPI.get_processor_param(proc, which, true)
  if not ARDOUR.LuaAPI.set_processor_param(proc, which, value) then fail("cannot set " .. name) end
  return before, ARDOUR.LuaAPI.get_processor_param(proc, which, true)
end

-- Replaces the parameter's automation lane with the points and plays it.
local function automate(proc, text)
  local name, points = text:match("^%s*(.-)%s*=(.+)$")
  if not name then fail("bad OSTREL_LUA_AUTOMATION " .. text) end
  local _, index = find_param(proc, name)
  local param = Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, index)
  local control = proc:to_automatable():automation_control(param, true)
  if control:isnil() then fail("no automation control for " .. name) end
  local list = control:alist()
  list:clear_list()
  local count = 0
  for value, beat in points:gmatch("([%-%d%.eE]+)@([%d%.]+)") do
    local at = Temporal.timepos_t(math.floor(tonumber(beat) * samples_per_beat + 0.5))
    list:add(at, tonumber(value), false, false)
    count = count + 1
  end
  if count < 2 then fail("automation of " .. name .. " needs two points") end
  control:set_automation_state(ARDOUR.AutoState.Play)
  say("automation", name, count, "points")
end

local function export(name)
  local se = Session:simple_export()
  se:set_name(name)
  se:set_folder(ARDOUR.LuaAPI.build_filename(dir, "out"))
  se:set_range(0, math.floor(total_beats * samples_per_beat))
  if not se:set_preset(wav_preset) then fail("no WAV export preset") end
  if not se:check_outputs() then fail("nothing to export") end
  if not se:run_export() then fail("export failed: " .. name) end
  say("exported", ARDOUR.LuaAPI.build_filename(dir, "out", name .. ".wav"))
end

local function save()
  Session:save_state("", false, false, false, false, false)
  say("saved")
end

-- A seed region, recorded from the virtual keyboard: Lua in Ardour 7.3 cannot create a MIDI
-- region. Returns the region, which starts at the session start.
local function record_seed_region(track)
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
  vk:disconnect(input:name())

  local region
  for r in track:playlist():region_list():iter() do region = r:to_midiregion() end
  if not region or region:isnil() then fail("no region was recorded") end
  return region
end

-- Replaces the region's notes with the test notes and makes it cover the whole export.
local function set_notes(region, notes_text)
  local notes = {}
  for pitch, start, len in notes_text:gmatch("(%d+):([%d%.]+):([%d%.]+)") do
    notes[#notes + 1] = { tonumber(pitch), tonumber(start), tonumber(len) }
  end
  if #notes == 0 then fail("no notes in OSTREL_LUA_NOTES") end

  region:set_position(Temporal.timepos_t(0))
  region:set_length(Temporal.timecnt_t(math.floor(total_beats * samples_per_beat)))
  local model = region:model()
  local cmd = model:new_note_diff_command("test notes")
  for n in ARDOUR.LuaAPI.note_list(model):iter() do cmd:remove(n) end
  for _, n in ipairs(notes) do
    local start = Temporal.Beats(0, math.floor(n[2] * ticks_per_beat + 0.5))
    local length = Temporal.Beats(0, math.floor(n[3] * ticks_per_beat + 0.5))
    cmd:add(ARDOUR.LuaAPI.new_noteptr(1, start, length, n[1], 100))
  end
  model:apply_command(Session, cmd)
  local count = 0
  for n in ARDOUR.LuaAPI.note_list(model):iter() do
    say("note", n:note(), "at", n:time():str(), "length", n:length():str())
    count = count + 1
  end
  if count ~= #notes then fail("region holds " .. count .. " notes, not " .. #notes) end
  say("region", region:position():samples(), region:length():samples())
end

if mode == "create" then
  if not create_session(dir, session_name, rate) then fail("cannot create a session in " .. dir) end
  say("session", Session:path(), "rate", Session:nominal_sample_rate())
  sleep(1.0) -- let the new session's own ports and threads settle before adding a track

  local info = ARDOUR.LuaAPI.new_plugin_info(plugin_name, ptype)
  if info:isnil() then fail("plug-in not found: " .. plugin_name .. " (" .. plugin_type .. ")") end
  local tl = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
    ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true, info, nil, nil, 1, track_name,
    ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
  local track
  for t in tl:iter() do track = t end
  if not track then fail("cannot add a MIDI track") end
  say("track", track:name(), "plug-in", instrument():display_name())
  for item in setup_text:gmatch("[^;]+") do
    local name, value = parse_assignment(item)
    local before, now = set_param(instrument(), name, value)
    say(string.format("setup %s %.6f -> %.6f", name, before, now))
  end

  set_notes(record_seed_region(track), os.getenv("OSTREL_LUA_NOTES") or fail("OSTREL_LUA_NOTES not set"))
  local cpu_before = os.clock()
  export("default")
  if timing then print(string.format("OSTREL-LUA-COST %.4f", os.clock() - cpu_before)) end

  if param_name then
    local before, now = set_param(instrument(), param_name, param_value)
    print(string.format("OSTREL-LUA-PARAM set %s %.6f %.6f", param_name, before, now))
    export("param")
  end
  save()
  if automation_text ~= "" then
    automate(instrument(), automation_text)
    export("automated")
  end
elseif mode == "reopen" then
  if not load_session(dir, session_name) then fail("cannot load the session in " .. dir) end
  say("session", Session:path())
  if param_name then
    local proc = instrument()
    local value = ARDOUR.LuaAPI.get_processor_param(proc, find_param(proc, param_name), true)
    print(string.format("OSTREL-LUA-PARAM reopened %s %.6f", param_name, value))
  end
  export("reopened")
else
  fail("unknown OSTREL_LUA_MODE " .. mode)
end

print("OSTREL-LUA-OK")
