#!/usr/bin/env python3
"""Writes the factory bank, resources/factory-presets.json, from the recipes below.

Standard library only; the output is the same on every run.

    python3 scripts/make-factory-bank.py [output.json]
    python3 scripts/make-factory-bank.py --check   (exit status 1 when the shipped file differs)

Every preset is built from a category recipe with its own seeded variation:
the instrument's oscillator waves, filters, envelopes, LFOs, modulation
matrix, chorus, rooms and delay. Presets with a sequence switch the sequencer
on and play in a key and scale; their steps always carry a velocity and a
length and may use locks, conditions, probability and retriggers. Kits give
each of the eight tracks a complete sound. No preset uses samples.

The parameter table below mirrors core/ParameterTable.cpp; the IDs are read
from that file and compared, and the bank test checks every value.
"""

import json
import math
import os
import random
import re
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# ---------------------------------------------------------------------------
# Parameter table: id -> (kind, start, end, step, default). kind: b, c or f.

PARAMS = {}
ORDER = []


def _add(pid, kind, start, end, step, default):
    PARAMS[pid] = (kind, start, end, step, default)
    ORDER.append(pid)


def _toggle(pid, on):
    _add(pid, "b", 0, 1, 1, 1 if on else 0)


def _choice(pid, count, default):
    _add(pid, "c", 0, count - 1, 1, default)


def _number(pid, start, end, step, default):
    _add(pid, "f", start, end, step, default)


def _build_table():
    detunes = [0.0, 3.0, 0.0, -3.0]
    for o in range(4):
        n = o + 1
        _toggle("osc%dOn" % n, o < 2)
        _choice("osc%dWave" % n, 8, 0)
        _choice("osc%dOct" % n, 4, 1)
        _number("osc%dDetune" % n, -100, 100, 0.1, detunes[o])
        _number("osc%dShape" % n, 0, 100, 1, 50)
        _number("osc%dLevel" % n, -60, 0, 0.1, 0)
        _number("osc%dPan" % n, -100, 100, 1, 0)
        _number("osc%dFm" % n, 0, 100, 1, 0)
        _choice("osc%dFmSrc" % n, 7, 0)
        _choice("osc%dRatio" % n, 16, 0)
        if o in (1, 3):
            _toggle("osc%dSync" % n, False)
    _toggle("subOn", False)
    _choice("subOct", 2, 0)
    _choice("subWave", 2, 0)
    _number("subLevel", -60, 0, 0.1, -6)
    _number("subPan", -100, 100, 1, 0)
    _toggle("h1On", False)
    _number("h1Level", -60, 0, 0.1, -12)
    _toggle("noiseOn", False)
    _number("noiseLevel", -60, 0, 0.1, -24)
    _number("noisePan", -100, 100, 1, 0)
    _toggle("oscReset", True)
    for f, cut in (("A", 1800.0), ("B", 640.0)):
        _choice("f%sMode" % f, 4, 0 if f == "A" else 1)
        _number("f%sCutoff" % f, 20, 20000, 0.01, cut)
        _number("f%sRes" % f, 0, 100, 1, 20)
        _number("f%sEnv" % f, -100, 100, 1, 40)
        _number("f%sKey" % f, 0, 100, 1, 50)
        _number("f%sLevel" % f, -60, 0, 0.1, 0)
        _number("f%sDrive" % f, 0, 24, 0.1, 0)
    _number("blend", 0, 100, 1, 0)
    _choice("blendMode", 2, 0)
    for pid, d in (("envFA", 0.012), ("envFD", 0.34), ("envFS", None), ("envFR", 0.8),
                   ("envAA", 0.012), ("envAD", 0.34), ("envAS", None), ("envAR", 0.8),
                   ("envMA", 0.5), ("envMD", 1.0), ("envMS", None), ("envMR", 0.5)):
        if d is None:
            _number(pid, 0, 100, 1, 0 if pid == "envMS" else 60)
        else:
            _number(pid, 0.001, 10, 0.001, d)
    _number("velAmp", 0, 100, 1, 80)
    _number("velFilter", 0, 100, 1, 35)
    _number("atFilter", 0, 100, 1, 30)
    _number("atVibrato", 0, 100, 1, 20)
    _choice("bendRange", 3, 0)
    _choice("lfo1Wave", 4, 1)
    _number("lfo1Rate", 0.01, 20, 0.001, 2.4)
    _toggle("lfo1Sync", False)
    _choice("lfo1Div", 10, 3)
    _number("lfo1Depth", 0, 100, 1, 0)
    _number("lfo1Delay", 0, 5, 0.01, 0)
    _choice("lfo1Dest", 4, 2)
    _number("lfo2Rate", 0.01, 20, 0.001, 5.0)
    _toggle("lfo2Sync", False)
    _choice("lfo2Div", 10, 1)
    _number("lfo2Depth", 0, 100, 1, 0)
    _choice("lfo2Dest", 2, 0)
    for s in range(1, 13):
        _choice("mod%dSrc" % s, 11, 0)
        _choice("mod%dDst" % s, 48, 0)
        _number("mod%dAmt" % s, -100, 100, 1, 0)
    _number("pan", -100, 100, 1, 0)
    _number("spread", 0, 100, 1, 0)
    _number("analogue", 0, 100, 1, 0)
    _choice("chorusMode", 4, 0)
    _toggle("eqOn", False)
    _number("eqHpf", 0, 300, 1, 0)
    _number("eqLowGain", -15, 15, 0.1, 0)
    _number("eqLowFreq", 40, 700, 1, 300)
    _number("eqMidGain", -15, 15, 0.1, 0)
    _number("eqMidFreq", 500, 7000, 1, 4000)
    _number("eqMidQ", 0.3, 4, 0.01, 1.2)
    _number("eqHighGain", -15, 15, 0.1, 0)
    _number("eqHighFreq", 3200, 15000, 1, 10000)
    _number("eqDrive", 0, 12, 0.1, 0)
    _toggle("spaceOn", False)
    _choice("spacePreset", 4, 3)
    _number("spaceDecay", 0, 100, 1, 58)
    _number("spacePreDelay", 0, 255, 1, 18)
    _number("spaceSize", 0, 100, 1, 68)
    _number("spaceCharacter", 0, 100, 1, 40)
    _number("spaceLevel", 0, 100, 1, 100)
    _number("spaceEarly", 0, 100, 1, 45)
    _number("spaceModDepth", 0, 100, 1, 42)
    _number("spaceModRate", 0.05, 0.6, 0.01, 0.1)
    _number("spaceDetune", -1.5, 1.5, 0.1, 0)
    _number("spaceLink", 0, 70, 1, 60)
    _number("spaceLowCut", 30, 200, 1, 60)
    _number("spaceRtLow", 0.5, 2, 0.01, 1.15)
    _number("spaceRtHigh", 0.25, 1, 0.01, 0.5)
    _toggle("spaceVintage", False)
    _choice("delayMode", 3, 0)
    _number("delayTime1", 0, 999, 1, 375)
    _number("delayTime2", 0, 499, 1, 250)
    _toggle("delaySync", True)
    _number("delayFeedback1", 0, 95, 1, 35)
    _number("delayFeedback2", 0, 95, 1, 35)
    _toggle("delayPingPong", False)
    _number("delayMix", 0, 100, 1, 100)
    _choice("fxRouting", 3, 0)
    _number("fxWet", 0, 100, 1, 20)
    _number("delayTone", 0, 100, 1, 55)
    _choice("delayDiv1", 5, 3)
    _choice("delayDiv2", 5, 2)
    _toggle("seqOn", False)
    _number("seqSwing", 50, 75, 1, 50)
    _number("seqGate", 5, 100, 1, 80)
    _choice("seqTrack", 8, 0)
    _toggle("seqKeyFollow", True)
    _number("volume", -60, 24, 0.1, -12)
    _choice("accuracy", 3, 1)
    _number("morphTime", 0, 30, 0.01, 0)
    _toggle("sampleOn", False)
    _number("sampleLevel", -60, 0, 0.1, 0)
    _number("samplePan", -100, 100, 1, 0)
    _toggle("sampleKeyTrack", True)
    _number("sampleStart", 0, 100, 1, 0)
    _number("sampleBandwidth", 3, 19.2, 0.01, 19.2)
    for n in range(1, 5):
        _number("osc%dKeyLo" % n, 0, 127, 1, 0)
        _number("osc%dKeyHi" % n, 0, 127, 1, 127)
        _number("osc%dFadeIn" % n, 0, 36, 1, 0)
        _number("osc%dFadeOut" % n, 0, 36, 1, 0)
    _number("glideTime", 0, 500, 1, 60)


_build_table()


def table_ids_from_source():
    """The parameter IDs in index order, as the instrument's table lists them."""
    path = os.path.join(ROOT, "core", "ParameterTable.cpp")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    block = re.search(r"kParameterIds\[kNumParameters\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    return re.findall(r'"(\w+)"', block)


def index_of(pid):
    return INDEX[pid]


def is_per_track(pid):
    i = index_of(pid)
    return i < 137 or i > 184


def is_lockable(pid):
    return index_of(pid) <= 176


# Bandpassed and slowly swelling sounds lose much of their level; their
# presets raise the instrument's volume (default -12 dB) to sit with the rest.
LOUDER_BANDPASS = 2
# Bells and plucks die away at once and sit far below the rest at the default
# volume; their own presets raise it by this much.
LOUDER_DECAYING = {"Pluck": -6, "Bell": -6}

# Choice values by name.
SAW, SQUARE, TRI, SINE, VOX, BELL, ORGAN, DIGI = range(8)
OCT32, OCT16, OCT8, OCT4 = range(4)
LP24, BP12, BP6, HP12 = range(4)
L_SINE, L_TRI, L_SQUARE, L_SH = range(4)
TO_PITCH, TO_SHAPE, TO_VCF, TO_VCA = range(4)
SRC = {name: i for i, name in enumerate(
    ["Off", "LFO 1", "LFO 2", "Env filter", "Env amp", "Velocity", "Aftertouch", "Mod wheel", "Key", "Random",
     "Env 3"])}
DST = {name: i for i, name in enumerate(
    ["Off", "Pitch all", "Pitch osc 1", "Pitch osc 2", "Pitch osc 3", "Pitch osc 4", "Shape all", "Osc 1 level",
     "Osc 2 level", "Osc 3 level", "Osc 4 level", "Sub level", "H1 level", "Noise level", "Filter A cutoff",
     "Filter A res", "Filter B cutoff", "Filter B res", "Blend A-B", "Amp", "LFO 1 rate", "LFO 1 depth",
     "LFO 2 rate", "LFO 2 depth", "Pan", "Pan osc 1", "Pan osc 2", "Pan osc 3", "Pan osc 4", "Pan sub",
     "Pan noise", "Drive A", "Drive B", "FM osc 1", "FM osc 2", "FM osc 3", "FM osc 4", "Space decay",
     "Space level", "Wet balance", "Space size", "Space mod", "Delay time", "Delay feedback", "Delay mix",
     "EQ low", "EQ high", "EQ drive"])}
# Ratio choice for a frequency ratio.
RATIO = {1: 0, 2: 1, 3: 2, 4: 3, 5: 4, 6: 5, 7: 6, 8: 7, 9: 8, 10: 9, 12: 10, 16: 11, 0.5: 12, 1.5: 13, 2.5: 14,
         3.5: 15}
CHORUS_OFF, CHORUS_I, CHORUS_II, CHORUS_III = range(4)
CHAMBER, BROADCAST, WIDE, LUXE = range(4)
DIV_32, DIV_16, DIV_8, DIV_4, DIV_2 = range(5)


def quantise(pid, value):
    """The value on the parameter's grid and inside its range, as JSON wants it."""
    kind, start, end, step, _ = PARAMS[pid]
    if kind == "b":
        return bool(value)
    v = min(max(float(value), start), end)
    if kind == "c":
        return int(round(v))
    v = start + step * round((v - start) / step)
    v = min(max(v, start), end)
    decimals = max(0, -int(math.floor(math.log10(step) + 1e-9)))
    v = round(v, decimals)
    return int(v) if decimals == 0 else v


def default_of(pid):
    kind, _, _, _, d = PARAMS[pid]
    return quantise(pid, d)


# ---------------------------------------------------------------------------
# Building sounds.

class Sound:
    """The parameter values a recipe sets; everything else keeps its default."""

    def __init__(self):
        self.values = {}
        self.next_slot = 1

    def set(self, **kw):
        for pid, value in kw.items():
            if pid not in PARAMS:
                raise KeyError(pid)
            self.values[pid] = quantise(pid, value)
        return self

    def osc(self, n, wave, oct=OCT16, detune=None, shape=None, level=0.0, pan=None, fm=None, src=None,
            ratio=None, sync=None, on=True):
        p = "osc%d" % n
        self.set(**{p + "On": on, p + "Wave": wave, p + "Oct": oct, p + "Level": level})
        if detune is not None:
            self.set(**{p + "Detune": detune})
        if shape is not None:
            self.set(**{p + "Shape": shape})
        if pan is not None:
            self.set(**{p + "Pan": pan})
        if fm is not None:
            self.set(**{p + "Fm": fm})
        if src is not None:
            self.set(**{p + "FmSrc": src})
        if ratio is not None:
            self.set(**{p + "Ratio": RATIO[ratio]})
        if sync is not None:
            self.set(**{p + "Sync": sync})
        return self

    def off(self, *ns):
        for n in ns:
            self.set(**{"osc%dOn" % n: False})
        return self

    def filt(self, f, mode, cutoff, res=None, env=None, key=None, level=None, drive=None):
        p = "f" + f
        self.set(**{p + "Mode": mode, p + "Cutoff": cutoff})
        for name, value in (("Res", res), ("Env", env), ("Key", key), ("Level", level), ("Drive", drive)):
            if value is not None:
                self.set(**{p + name: value})
        return self

    def env(self, which, a, d, s, r):
        self.set(**{"env%sA" % which: a, "env%sD" % which: d, "env%sS" % which: s, "env%sR" % which: r})
        return self

    def mod(self, src, dst, amount):
        slot = self.next_slot
        if slot > 12:
            raise ValueError("matrix full")
        self.next_slot += 1
        self.set(**{"mod%dSrc" % slot: SRC[src], "mod%dDst" % slot: DST[dst], "mod%dAmt" % slot: amount})
        return self

    def lfo1(self, wave, rate, depth, dest, delay=None, sync=None, div=None):
        self.set(lfo1Wave=wave, lfo1Rate=rate, lfo1Depth=depth, lfo1Dest=dest)
        if delay is not None:
            self.set(lfo1Delay=delay)
        if sync is not None:
            self.set(lfo1Sync=sync)
        if div is not None:
            self.set(lfo1Div=div)
        return self

    def lfo2(self, rate, depth, dest, sync=None, div=None):
        self.set(lfo2Rate=rate, lfo2Depth=depth, lfo2Dest=dest)
        if sync is not None:
            self.set(lfo2Sync=sync)
        if div is not None:
            self.set(lfo2Div=div)
        return self

    def space(self, room, decay, level, size=None, predelay=None, wet=None):
        self.set(spaceOn=True, spacePreset=room, spaceDecay=decay, spaceLevel=level)
        if size is not None:
            self.set(spaceSize=size)
        if predelay is not None:
            self.set(spacePreDelay=predelay)
        if wet is not None:
            self.set(fxWet=wet)
        return self

    def delay(self, div1, div2, feedback, mix=100, stereo=True, pingpong=False, wet=None, tone=None):
        self.set(delayMode=2 if stereo else 1, delaySync=True, delayDiv1=div1, delayDiv2=div2,
                 delayFeedback1=feedback, delayFeedback2=feedback, delayMix=mix, delayPingPong=pingpong)
        if wet is not None:
            self.set(fxWet=wet)
        if tone is not None:
            self.set(delayTone=tone)
        return self

    def per_track(self):
        return {k: v for k, v in self.values.items() if is_per_track(k)}


def rng_for(name):
    return random.Random(zlib.crc32(name.encode("utf-8")))


def vary(rng, value, spread):
    """value moved by up to +/- spread (a fraction of it)."""
    return value * (1.0 + rng.uniform(-spread, spread))


# ---------------------------------------------------------------------------
# Category recipes. Each takes (rng, i) and returns a Sound.

def bass(rng, i):
    s = Sound().set(glideTime=rng.choice([30, 50, 80]), velFilter=rng.randint(30, 60))
    kind = i % 7
    if kind == 0:  # saw and sub
        s.osc(1, SAW, detune=0).osc(2, SQUARE, detune=rng.uniform(-6, 6), level=-6, shape=rng.randint(30, 60))
        s.set(subOn=True, subLevel=-4).filt("A", LP24, vary(rng, 420, 0.3), res=rng.randint(10, 35),
                                           env=rng.randint(35, 60), key=30)
        s.env("F", 0.002, vary(rng, 0.28, 0.3), 20, 0.2).env("A", 0.002, 0.6, 80, 0.08)
    elif kind == 1:  # acid
        s.osc(1, rng.choice([SAW, SQUARE])).off(2)
        s.filt("A", LP24, vary(rng, 280, 0.3), res=rng.randint(65, 82), env=rng.randint(55, 80), key=20,
               drive=rng.uniform(4, 10))
        s.env("F", 0.001, vary(rng, 0.22, 0.3), 0, 0.15).env("A", 0.001, 0.5, 70, 0.05)
        s.set(glideTime=rng.choice([70, 90, 120]), velFilter=70)
    elif kind == 2:  # FM bass
        s.osc(1, SINE, fm=rng.randint(30, 55), src=0).osc(2, SINE, detune=0, level=-60, ratio=rng.choice([1, 2]))
        s.set(subOn=True, subWave=1, subLevel=-6).filt("A", LP24, 2200, res=5, env=20)
        s.env("F", 0.001, 0.3, 30, 0.2).env("A", 0.001, 0.45, 60, 0.08).env("M", 0.001, 0.18, 0, 0.1)
        s.mod("Env 3", "FM osc 1", rng.randint(30, 50))
    elif kind == 3:  # reese
        s.osc(1, SAW, detune=-rng.uniform(8, 16)).osc(2, SAW, detune=rng.uniform(8, 16))
        s.set(analogue=rng.randint(20, 40), spread=rng.randint(10, 30), subOn=True, subLevel=-8)
        s.filt("A", LP24, vary(rng, 520, 0.3), res=15, env=15, key=20, drive=rng.uniform(2, 6))
        s.env("A", 0.004, 1.0, 90, 0.15).lfo2(0.25, rng.randint(8, 16), 1)
    elif kind == 4:  # wobble
        s.osc(1, SAW).osc(2, SQUARE, oct=OCT32, level=-5).set(subOn=True, subLevel=-6)
        s.filt("A", LP24, vary(rng, 300, 0.2), res=rng.randint(40, 60), env=10)
        s.lfo1(L_SINE, 2.0, rng.randint(55, 80), TO_VCF, sync=True, div=rng.choice([1, 2]))
        s.env("A", 0.003, 0.8, 90, 0.1)
    elif kind == 5:  # pluck bass
        s.osc(1, SQUARE, shape=rng.randint(20, 45)).osc(2, SAW, oct=OCT8, level=-14)
        s.filt("A", LP24, vary(rng, 220, 0.3), res=25, env=rng.randint(60, 85), key=40)
        s.env("F", 0.001, vary(rng, 0.14, 0.3), 0, 0.1).env("A", 0.001, vary(rng, 0.35, 0.3), 0, 0.12)
    else:  # digital sub
        s.osc(1, rng.choice([DIGI, VOX, ORGAN]), shape=rng.randint(20, 80)).osc(2, SINE, oct=OCT32, level=-4)
        s.filt("A", LP24, vary(rng, 900, 0.3), res=10, env=30).env("A", 0.002, 0.7, 75, 0.1)
        s.mod("Velocity", "Shape all", rng.randint(20, 40))
    return s


def lead(rng, i):
    s = Sound().set(glideTime=rng.choice([20, 40, 70, 110]), bendRange=1)
    kind = i % 6
    if kind == 0:  # classic saw
        s.osc(1, SAW).osc(2, SAW, detune=rng.uniform(5, 12), level=-1)
        s.filt("A", LP24, vary(rng, 2600, 0.3), res=rng.randint(15, 35), env=30).env("A", 0.004, 0.4, 85, 0.25)
    elif kind == 1:  # square with pulse width
        s.osc(1, SQUARE, shape=30).osc(2, SQUARE, oct=OCT8, level=-9, shape=60)
        s.lfo1(L_TRI, vary(rng, 0.6, 0.3), rng.randint(25, 45), TO_SHAPE)
        s.filt("A", LP24, vary(rng, 3200, 0.3), res=20, env=20).env("A", 0.003, 0.3, 90, 0.2)
    elif kind == 2:  # sync lead
        s.osc(1, SAW).osc(2, SAW, oct=OCT8, sync=True, level=-2).env("M", 0.001, vary(rng, 0.5, 0.3), 20, 0.3)
        s.mod("Env 3", "Pitch osc 2", rng.randint(25, 45)).mod("Mod wheel", "Pitch osc 2", 30)
        s.filt("A", LP24, 5200, res=10, env=15).env("A", 0.002, 0.5, 80, 0.2)
    elif kind == 3:  # singing
        s.osc(1, VOX, shape=rng.randint(30, 70)).osc(2, SAW, detune=7, level=-8)
        s.filt("A", BP12, vary(rng, 1400, 0.2), res=35, env=25).env("A", 0.03, 0.5, 85, 0.35)
        s.mod("Aftertouch", "Shape all", 40).set(volume=-2)
    elif kind == 4:  # FM lead
        s.osc(1, SINE, fm=rng.randint(20, 45), src=0).osc(2, SINE, level=-60, ratio=rng.choice([2, 3]))
        s.filt("A", LP24, 6000, res=5, env=10).env("A", 0.002, 0.3, 80, 0.2)
        s.mod("Mod wheel", "FM osc 1", 35).mod("Velocity", "FM osc 1", 20)
    else:  # thick detuned
        s.osc(1, SAW, detune=-9).osc(2, SAW, detune=9).osc(3, SQUARE, oct=OCT32, level=-8)
        s.set(spread=40, analogue=25).filt("A", LP24, vary(rng, 1900, 0.3), res=25, env=40, drive=4)
        s.env("F", 0.01, 0.5, 40, 0.3).env("A", 0.005, 0.5, 85, 0.3)
    s.lfo1(L_SINE, vary(rng, 5.4, 0.1), rng.randint(8, 14), TO_PITCH, delay=rng.uniform(0.3, 0.7))
    s.mod("Mod wheel", "LFO 1 depth", 30)
    if rng.random() < 0.6:
        s.delay(rng.choice([DIV_8, DIV_4]), DIV_16, rng.randint(25, 40), wet=rng.randint(15, 25))
    return s


def pad(rng, i):
    s = Sound()
    waves = [SAW, VOX, DIGI, ORGAN, TRI, BELL, SQUARE]
    w1 = waves[i % len(waves)]
    w2 = waves[(i * 3 + 2) % len(waves)]
    s.osc(1, w1, detune=-rng.uniform(4, 9), shape=rng.randint(20, 80))
    s.osc(2, w2, detune=rng.uniform(4, 9), shape=rng.randint(20, 80), level=-2)
    if i % 2 == 0:
        s.osc(3, SAW if w1 != SAW else TRI, oct=OCT8, level=-10, detune=rng.uniform(-3, 3))
    s.filt("A", [LP24, LP24, BP12][i % 3], vary(rng, 1600, 0.4), res=rng.randint(10, 30), env=rng.randint(10, 35))
    if i % 3 == 2:
        s.set(volume=LOUDER_BANDPASS)
    s.env("F", vary(rng, 1.2, 0.5), 2.0, 60, 2.5)
    s.env("A", vary(rng, 1.1, 0.6), 2.0, rng.randint(70, 95), vary(rng, 2.8, 0.4))
    s.lfo1(L_TRI, vary(rng, 0.25, 0.5), rng.randint(20, 45), TO_SHAPE)
    s.lfo2(vary(rng, 0.15, 0.5), rng.randint(6, 15), 1)
    s.set(spread=rng.randint(40, 80), analogue=rng.randint(10, 40), chorusMode=rng.choice([CHORUS_II, CHORUS_III]))
    s.space(rng.choice([WIDE, LUXE]), rng.randint(65, 85), rng.randint(55, 80), size=rng.randint(70, 95),
            wet=rng.randint(25, 40))
    if i % 3 == 1:
        s.env("M", 2.0, 3.0, 40, 2.0).mod("Env 3", "Filter A cutoff", rng.randint(15, 30))
    if i % 4 == 3:
        s.set(noiseOn=True, noiseLevel=-30).mod("LFO 2", "Noise level", 20)
    return s


def keys(rng, i):
    s = Sound().set(velFilter=rng.randint(50, 75), velAmp=85)
    kind = i % 4
    if kind == 0:  # tine piano
        s.osc(1, SINE, fm=rng.randint(15, 30), src=0).osc(2, SINE, level=-60, ratio=rng.choice([1, 2]))
        s.osc(3, SINE, oct=OCT8, level=-14).env("M", 0.001, 0.8, 0, 0.4).mod("Env 3", "FM osc 1", 40)
        s.mod("Velocity", "FM osc 1", 30).set(chorusMode=CHORUS_I)
    elif kind == 1:  # reed piano
        s.osc(1, TRI, shape=35).osc(2, SQUARE, level=-12, shape=40).filt("A", LP24, 1500, res=10, env=35, key=60)
        s.env("F", 0.001, 0.9, 30, 0.4).lfo1(L_SINE, 4.5, 15, TO_VCA)
    elif kind == 2:  # clav
        s.osc(1, SQUARE, shape=rng.randint(15, 30)).osc(2, SAW, oct=OCT8, level=-10)
        s.filt("A", BP12, vary(rng, 1800, 0.3), res=30, env=40).env("F", 0.001, 0.2, 10, 0.1)
        s.env("A", 0.001, vary(rng, 0.5, 0.3), 0, 0.1)
        return s.set(chorusMode=CHORUS_I, volume=-2)
    else:  # digital keys
        s.osc(1, DIGI, shape=rng.randint(20, 70)).osc(2, BELL, oct=OCT8, level=-12)
        s.filt("A", LP24, 3000, res=10, env=30).env("F", 0.001, 0.6, 30, 0.5)
        s.set(chorusMode=CHORUS_II)
    s.env("A", 0.002, vary(rng, 1.8, 0.3), rng.randint(0, 20), vary(rng, 0.6, 0.3))
    s.space(rng.choice([CHAMBER, BROADCAST]), rng.randint(35, 55), rng.randint(40, 60), wet=rng.randint(12, 22))
    return s


def pluck(rng, i):
    s = Sound().set(velFilter=60)
    waves = [SAW, SQUARE, DIGI, TRI, VOX, BELL]
    s.osc(1, waves[i % len(waves)], shape=rng.randint(20, 70))
    s.osc(2, waves[(i + 2) % len(waves)], oct=[OCT16, OCT8][i % 2], detune=rng.uniform(-8, 8), level=-6)
    s.filt("A", LP24, vary(rng, 500, 0.4), res=rng.randint(15, 45), env=rng.randint(55, 85), key=60)
    s.env("F", 0.001, vary(rng, 0.2, 0.4), 0, 0.2).env("A", 0.001, vary(rng, 0.45, 0.4), 0, vary(rng, 0.35, 0.3))
    s.delay(rng.choice([DIV_8, DIV_16]), rng.choice([DIV_8, DIV_4]), rng.randint(30, 50),
            pingpong=i % 2 == 0, wet=rng.randint(18, 30))
    if i % 3 == 0:
        s.space(CHAMBER, 45, 50)
    s.set(spread=rng.randint(10, 40))
    return s


def bell(rng, i):
    s = Sound()
    ratios = [3.5, 2.5, 3, 5, 7, 1.5]
    s.osc(1, [SINE, BELL][i % 2], fm=rng.randint(25, 60), src=0)
    s.osc(2, SINE, level=-60, ratio=ratios[i % len(ratios)])
    s.osc(3, BELL, oct=OCT8, level=-10, detune=rng.uniform(-4, 4))
    s.env("M", 0.001, vary(rng, 1.2, 0.4), 0, 1.0).mod("Env 3", "FM osc 1", rng.randint(25, 45))
    s.env("A", 0.001, vary(rng, 3.0, 0.4), 0, vary(rng, 2.5, 0.3)).filt("A", LP24, 7000, res=5, env=10)
    s.mod("Velocity", "FM osc 1", 25)
    s.space(rng.choice([WIDE, LUXE]), rng.randint(60, 80), rng.randint(50, 70), wet=rng.randint(20, 35))
    if i % 2 == 1:
        s.delay(DIV_4, DIV_8, 35, pingpong=True)
    return s


def organ(rng, i):
    s = Sound()
    s.osc(1, ORGAN, shape=rng.randint(20, 80)).osc(2, ORGAN, oct=OCT8, detune=1.5, level=-4, shape=rng.randint(20, 80))
    if i % 2 == 0:
        s.osc(3, SINE, oct=OCT4, level=-12)
    s.set(h1On=True, h1Level=-10 - (i % 3) * 3)
    s.env("A", 0.004, 0.2, 100, 0.06).filt("A", LP24, 7500, res=5, env=0, key=50)
    s.lfo1(L_SINE, [0.8, 6.2][i % 2], rng.randint(4, 10), TO_PITCH)
    s.set(chorusMode=[CHORUS_III, CHORUS_II][i % 2], velAmp=0, velFilter=0)
    if i % 3 == 2:
        s.set(fADrive=rng.uniform(6, 14))
    s.space(CHAMBER, 40, 40)
    return s


def brass(rng, i):
    s = Sound().set(velFilter=rng.randint(55, 75))
    s.osc(1, SAW, detune=-4).osc(2, SAW, detune=5, level=-1)
    if i % 2 == 0:
        s.osc(3, SQUARE, oct=OCT8, level=-12)
    s.filt("A", LP24, vary(rng, 800, 0.3), res=rng.randint(10, 25), env=rng.randint(45, 70))
    s.env("F", vary(rng, 0.08, 0.4), 0.6, 45, 0.3).env("A", vary(rng, 0.04, 0.5), 0.5, 85, 0.25)
    s.lfo1(L_SINE, 5.0, 8, TO_PITCH, delay=0.5).set(analogue=rng.randint(15, 35), spread=rng.randint(20, 50))
    if i % 3 == 1:
        s.env("M", 0.001, 0.12, 0, 0.1).mod("Env 3", "Pitch all", -4)
    s.space(rng.choice([CHAMBER, WIDE]), 50, 45)
    return s


def strings(rng, i):
    s = Sound()
    s.osc(1, SAW, detune=-7).osc(2, SAW, detune=7).osc(3, [SAW, TRI, VOX][i % 3], oct=OCT8, level=-8, detune=2)
    s.filt("A", LP24, vary(rng, 2800, 0.35), res=rng.randint(5, 20), env=15, key=60)
    s.env("A", vary(rng, 0.45, 0.6), 1.0, 90, vary(rng, 1.3, 0.4)).env("F", 0.4, 1.0, 70, 1.2)
    s.lfo1(L_SINE, vary(rng, 5.5, 0.1), 6, TO_PITCH, delay=0.6)
    s.set(spread=rng.randint(50, 90), analogue=rng.randint(15, 30), chorusMode=CHORUS_II)
    s.space(rng.choice([WIDE, LUXE]), rng.randint(60, 80), rng.randint(50, 70), wet=rng.randint(20, 35))
    if i % 2 == 1:
        s.filt("B", HP12, 180, res=5, env=0).set(blend=100, blendMode=1)
    return s


def choir(rng, i):
    s = Sound()
    s.osc(1, VOX, shape=rng.randint(20, 80), detune=-5).osc(2, VOX, shape=rng.randint(20, 80), detune=5)
    s.filt("A", BP12, vary(rng, 1100, 0.3), res=rng.randint(20, 40), env=10)
    s.filt("B", BP12, vary(rng, 2600, 0.3), res=rng.randint(20, 40), env=0).set(blend=50)
    s.env("A", vary(rng, 0.6, 0.5), 1.0, 90, vary(rng, 1.6, 0.3))
    s.lfo1(L_TRI, vary(rng, 0.2, 0.4), rng.randint(20, 40), TO_SHAPE).lfo2(5.2, 8, 0)
    s.set(spread=70, chorusMode=CHORUS_II, volume=LOUDER_BANDPASS)
    s.space(LUXE, rng.randint(70, 88), rng.randint(60, 80), wet=30)
    if i % 2 == 0:
        s.set(noiseOn=True, noiseLevel=-34)
    return s


def fm(rng, i):
    s = Sound()
    ratios = [1, 2, 3, 4, 0.5, 1.5, 3.5, 7]
    s.osc(1, SINE, fm=rng.randint(25, 75), src=0)
    s.osc(2, [SINE, TRI, SAW][i % 3], level=-60, ratio=ratios[i % len(ratios)])
    if i % 3 == 2:
        s.osc(3, SINE, oct=OCT8, fm=rng.randint(20, 50), src=0, level=-6).osc(4, SINE, level=-60, ratio=ratios[(i + 3) % 8])
    s.env("M", 0.001, vary(rng, 0.5, 0.5), rng.randint(0, 40), 0.4)
    s.mod("Env 3", "FM osc 1", rng.randint(20, 60)).mod("Velocity", "FM osc 1", rng.randint(10, 30))
    s.env("A", 0.002, vary(rng, 1.0, 0.5), rng.randint(0, 70), vary(rng, 0.5, 0.4))
    s.filt("A", LP24, 9000, res=0, env=0, key=0)
    if i % 4 == 1:
        s.lfo1(L_SINE, vary(rng, 0.3, 0.4), 25, TO_SHAPE).mod("LFO 1", "FM osc 1", 15)
    if i % 2 == 0:
        s.delay(DIV_8, DIV_4, 30, wet=18)
    return s


def sync(rng, i):
    s = Sound().set(glideTime=rng.choice([0, 40]))
    s.osc(1, [SAW, SQUARE, TRI][i % 3]).osc(2, [SAW, SQUARE, DIGI][(i + 1) % 3], oct=OCT8, sync=True, level=-2)
    if i % 2 == 0:
        s.env("M", 0.001, vary(rng, 0.6, 0.4), rng.randint(10, 40), 0.4)
        s.mod("Env 3", "Pitch osc 2", rng.randint(25, 55))
    else:
        s.lfo1(L_TRI, vary(rng, 0.5, 0.4), 0, TO_PITCH).mod("LFO 1", "Pitch osc 2", rng.randint(15, 35))
    s.mod("Mod wheel", "Pitch osc 2", 40)
    s.filt("A", LP24, vary(rng, 4000, 0.3), res=rng.randint(10, 30), env=20)
    s.env("A", 0.003, 0.5, 80, 0.3)
    return s


def texture(rng, i):
    s = Sound()
    s.osc(1, [DIGI, VOX, BELL, ORGAN][i % 4], shape=rng.randint(10, 90), detune=-rng.uniform(5, 20))
    s.osc(2, [BELL, DIGI, VOX, SAW][i % 4], oct=OCT8, detune=rng.uniform(5, 20), level=-8)
    s.set(noiseOn=True, noiseLevel=rng.uniform(-30, -18), noisePan=rng.randint(-40, 40))
    s.filt("A", [BP12, LP24, BP6][i % 3], vary(rng, 1200, 0.5), res=rng.randint(30, 60), env=10)
    s.lfo1(L_SH, vary(rng, 3.0, 0.5), rng.randint(20, 50), TO_VCF)
    s.lfo2(vary(rng, 0.08, 0.5), rng.randint(20, 40), 1)
    s.env("A", vary(rng, 2.5, 0.5), 3.0, 85, vary(rng, 4.0, 0.4))
    s.mod("LFO 2", "Shape all", rng.randint(20, 50)).mod("Random", "Pan", rng.randint(20, 50))
    s.set(spread=rng.randint(60, 100), analogue=rng.randint(30, 70))
    s.space(rng.choice([WIDE, LUXE]), rng.randint(80, 95), rng.randint(70, 95), size=rng.randint(80, 100), wet=40)
    s.delay(DIV_4, DIV_8, rng.randint(40, 60), pingpong=True)
    s.set(fxRouting=1, volume=LOUDER_BANDPASS)
    return s


def effects(rng, i):
    s = Sound()
    kind = i % 5
    if kind == 0:  # riser
        s.set(noiseOn=True, noiseLevel=-6).osc(1, SAW).off(2).env("M", vary(rng, 4.0, 0.3), 0.1, 100, 1.0)
        s.mod("Env 3", "Pitch all", rng.randint(40, 60)).mod("Env 3", "Filter A cutoff", 60)
        s.filt("A", BP12, 400, res=40, env=0).env("A", 2.0, 1.0, 100, 1.5)
    elif kind == 1:  # zap
        s.osc(1, SQUARE).off(2).env("M", 0.001, vary(rng, 0.15, 0.4), 0, 0.1)
        s.mod("Env 3", "Pitch all", rng.randint(70, 100)).env("A", 0.001, 0.25, 0, 0.15)
        s.filt("A", LP24, 6000, res=30, env=0)
    elif kind == 2:  # sample and hold bleeps
        s.osc(1, SINE).osc(2, SQUARE, oct=OCT8, level=-10).lfo1(L_SH, vary(rng, 8.0, 0.3), 0, TO_PITCH)
        s.mod("LFO 1", "Pitch all", rng.randint(20, 40)).filt("A", BP12, 1800, res=50, env=20)
        s.env("A", 0.002, 0.6, 80, 0.6)
    elif kind == 3:  # wind
        s.set(noiseOn=True, noiseLevel=0).off(1, 2).filt("A", BP12, vary(rng, 900, 0.4), res=70, env=0)
        s.lfo1(L_SINE, vary(rng, 0.15, 0.4), 60, TO_VCF).lfo2(0.37, 40, 1).env("A", 1.5, 1.0, 100, 3.0)
        s.mod("LFO 2", "Pan", 50)
    else:  # metal hit
        s.osc(1, BELL, fm=80, src=0).osc(2, SQUARE, level=-60, ratio=rng.choice([7, 9, 3.5]))
        s.env("A", 0.001, 1.5, 0, 1.5).env("M", 0.001, 0.4, 0, 0.3).mod("Env 3", "Pitch all", -8)
    s.space(rng.choice([WIDE, LUXE]), rng.randint(70, 90), rng.randint(60, 90), wet=rng.randint(30, 45))
    s.delay(rng.choice([DIV_8, DIV_4]), DIV_16, rng.randint(40, 65), pingpong=True)
    return s.set(volume=[-2, -8, 0, 0, -6][kind])


# Drum and percussion voices (also the tracks of the kits).

def kick(rng, tone=0.5):
    s = Sound().osc(1, SINE).off(2).set(velAmp=60, velFilter=0, oscReset=True)
    s.env("M", 0.001, vary(rng, 0.05, 0.3), 0, 0.05).mod("Env 3", "Pitch all", 60 + 35 * tone)
    s.env("A", 0.001, vary(rng, 0.45, 0.3), 0, 0.15).filt("A", LP24, 1200 + 2000 * tone, res=0, env=30, key=0)
    s.env("F", 0.001, 0.08, 0, 0.05)
    if tone > 0.6:
        s.set(fADrive=rng.uniform(6, 14))
    return s


def snare(rng, tone=0.5):
    s = Sound().osc(1, TRI).off(2).set(noiseOn=True, noiseLevel=-2 - 6 * tone, velFilter=30)
    s.env("M", 0.001, 0.04, 0, 0.03).mod("Env 3", "Pitch all", 18)
    s.env("A", 0.001, vary(rng, 0.2, 0.3), 0, 0.15).filt("A", LP24, 5000 + 4000 * tone, res=10, env=25, key=0)
    s.env("F", 0.001, 0.15, 0, 0.1).filt("B", HP12, 220, res=0, env=0).set(blend=100, blendMode=1)
    return s


def hat(rng, open_hat=False):
    s = Sound().off(1, 2).set(noiseOn=True, noiseLevel=0, velAmp=70)
    s.filt("A", HP12, vary(rng, 7500, 0.15), res=rng.randint(15, 35), env=0, key=0)
    s.env("A", 0.001, vary(rng, 0.35 if open_hat else 0.05, 0.2), 0, 0.2 if open_hat else 0.04)
    s.set(pan=rng.randint(-25, 25))
    return s


def clap(rng):
    s = Sound().off(1, 2).set(noiseOn=True, noiseLevel=0)
    s.filt("A", BP12, vary(rng, 1400, 0.2), res=rng.randint(25, 40), env=0, key=0, drive=12)
    s.env("A", 0.001, vary(rng, 0.16, 0.2), 0, 0.2)
    return s


def tom(rng, tone=0.5):
    s = Sound().osc(1, SINE).osc(2, TRI, level=-12).set(noiseOn=True, noiseLevel=-26)
    s.env("M", 0.001, 0.12, 0, 0.1).mod("Env 3", "Pitch all", 12 + 10 * tone)
    s.env("A", 0.001, vary(rng, 0.4, 0.2), 0, 0.25).filt("A", LP24, 2500, res=5, env=20, key=30)
    return s


def perc(rng, kind):
    s = Sound()
    if kind == "rim":
        s.osc(1, SQUARE).osc(2, SQUARE, ratio=2.5, level=-4).env("A", 0.001, 0.04, 0, 0.03)
        s.filt("A", BP12, 1800, res=45, env=0, key=0, drive=12)
    elif kind == "cowbell":
        s.osc(1, SQUARE, shape=50).osc(2, SQUARE, ratio=1.5, level=-2, detune=0)
        s.env("A", 0.001, 0.3, 0, 0.2).filt("A", BP12, 1600, res=35, env=10, key=20)
    elif kind == "clave":
        s.osc(1, SINE, oct=OCT8).off(2).env("A", 0.001, 0.06, 0, 0.05).filt("A", LP24, 8000, res=0, env=0)
    elif kind == "conga":
        s.osc(1, SINE).off(2).env("M", 0.001, 0.03, 0, 0.03).mod("Env 3", "Pitch all", 10)
        s.env("A", 0.001, vary(rng, 0.3, 0.2), 0, 0.2).filt("A", LP24, 3000, res=20, env=10, key=40)
    elif kind == "shaker":
        s.off(1, 2).set(noiseOn=True, noiseLevel=-2).filt("A", HP12, 5500, res=10, env=0, key=0)
        s.env("A", vary(rng, 0.02, 0.3), 0.08, 0, 0.06)
    elif kind == "zap":
        s.osc(1, SINE).off(2).env("M", 0.001, 0.08, 0, 0.05).mod("Env 3", "Pitch all", 70)
        s.env("A", 0.001, 0.15, 0, 0.1)
    elif kind == "metal":
        s.osc(1, SQUARE, fm=70, src=0).osc(2, SQUARE, ratio=3.5, level=-60).env("A", 0.001, 0.5, 0, 0.4)
        s.filt("A", HP12, 2500, res=20, env=0, key=0)
    elif kind == "blip":
        s.osc(1, SINE, oct=OCT8).off(2).env("A", 0.001, 0.1, 0, 0.08).filt("A", LP24, 6000, res=0, env=0)
    return s.set(velFilter=20)


PERC_KINDS = ["rim", "cowbell", "clave", "conga", "shaker", "zap", "metal", "blip"]


def percussion(rng, i):
    kinds = [lambda: kick(rng, 0.3), lambda: snare(rng, 0.6), lambda: hat(rng), lambda: hat(rng, True),
             lambda: clap(rng), lambda: tom(rng)] + [lambda k=k: perc(rng, k) for k in PERC_KINDS]
    s = kinds[i % len(kinds)]()
    if i % 3 == 0:
        s.space(CHAMBER, 35, 35)
    return s


# Melodic tracks of the grooves.

def groove_bass(rng, i):
    return bass(rng, i).set(glideTime=60)


def groove_chord(rng, i):
    s = Sound().osc(1, [SAW, SQUARE, DIGI, ORGAN][i % 4], detune=-6).osc(2, SAW, detune=6, level=-3)
    s.filt("A", LP24, vary(rng, 900, 0.3), res=25, env=50, key=40).env("F", 0.001, 0.25, 20, 0.2)
    s.env("A", 0.002, 0.4, 30, 0.3).set(spread=50, chorusMode=CHORUS_I)
    return s


def groove_lead(rng, i):
    return pluck(rng, i)


def groove_pad(rng, i):
    return pad(rng, i)


# ---------------------------------------------------------------------------
# Scales and sequences.

SCALES = {
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "phrygian": [0, 1, 3, 5, 7, 8, 10],
    "major": [0, 2, 4, 5, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "harmonic": [0, 2, 3, 5, 7, 8, 11],
    "pentatonic": [0, 3, 5, 7, 10],
    "majpent": [0, 2, 4, 7, 9],
}
SCALE_NAMES = list(SCALES)


def degree(root, scale, d):
    """The note of a scale degree (any integer) above the root."""
    steps = SCALES[scale]
    octave, index = divmod(d, len(steps))
    return root + 12 * octave + steps[index]


def chord(root, scale, d, size=3):
    return [degree(root, scale, d + 2 * k) for k in range(size)]


def cond(a, b):
    return (a << 4) | b


def step(s, notes, v, length, **extra):
    out = {"s": s, "n": list(notes), "v": int(v), "l": round(float(length), 2)}
    for key, value in extra.items():
        if value is not None and value is not False:
            out[key] = value
    return out


def quantised_locks(locks):
    out = {}
    for pid, value in locks.items():
        if not is_lockable(pid):
            raise ValueError("not lockable: " + pid)
        out[pid] = quantise(pid, value)
    return out


ARP_SHAPES = ["up", "down", "updown", "walk", "pedal", "broken", "thirds"]


def arp_sequence(rng, i):
    root = 48 + rng.choice([0, 2, 3, 5, 7, 9])
    scale = SCALE_NAMES[i % len(SCALE_NAMES)]
    length = rng.choice([16, 16, 32])
    shape = ARP_SHAPES[i % len(ARP_SHAPES)]
    progression = rng.choice([[0, 5, 3, 4], [0, 3, 4, 4], [0, 6, 5, 4], [0, 0, 3, 5]])
    steps = []
    walk = 0
    for s in range(length):
        bar_chord = progression[(s * len(progression)) // length]
        tones = chord(root, scale, bar_chord, 4)
        k = s % 8
        if shape == "up":
            note = tones[k % 4] + (12 if k >= 4 else 0)
        elif shape == "down":
            note = tones[3 - k % 4] + (12 if k < 4 else 0)
        elif shape == "updown":
            note = tones[[0, 1, 2, 3, 2, 1, 0, 1][k]]
        elif shape == "walk":
            walk = max(-2, min(9, walk + rng.choice([-1, 1, 1, 2])))
            note = degree(root, scale, bar_chord + walk)
        elif shape == "pedal":
            note = tones[0] if s % 2 == 0 else tones[1 + (s // 2) % 3] + 12
        elif shape == "broken":
            note = tones[[0, 2, 1, 3][s % 4]]
        else:
            note = degree(root, scale, bar_chord + [0, 2, 1, 3, 2, 4, 3, 5][k])
        accent = s % 4 == 0
        v = 100 + (20 if accent else 0) - rng.randint(0, 12)
        extra = {"a": accent}
        if s % 8 == 7 and rng.random() < 0.5:
            extra["p"] = rng.choice([50, 70])
        if s == length - 1 and i % 2 == 0:
            extra.update(rr=3, rc=3, rd=-3)
        if s % 16 == 14 and i % 3 == 0:
            extra["c"] = cond(2, 2)
        if s % 4 == 2:
            extra["lock"] = quantised_locks({"fACutoff": 600 + 300 * (s % 16) / 2, "fARes": 30 + s % 5 * 5})
        steps.append(step(s, [note], v, rng.choice([0.5, 0.75, 1.0]), **extra))
    return {"tracks": [{"length": length, "scale": 2 if i % 3 == 0 else 1, "steps": steps}]}


def sequence_sequence(rng, i):
    """A melodic line and its bass answer (and a third voice on some), all with the preset's sound."""
    root = 45 + rng.choice([0, 2, 3, 5, 7])
    scale = SCALE_NAMES[(i + 3) % len(SCALE_NAMES)]
    length = [16, 32, 24, 16][i % 4]
    tracks = []
    melody = []
    d = 7
    for s in range(length):
        if rng.random() < (0.55 if s % 2 else 0.85):
            d = max(4, min(14, d + rng.choice([-2, -1, 0, 1, 1, 2, 3])))
            extra = {"a": s % 8 == 0, "sl": rng.random() < 0.15}
            if s % 8 == 5:
                extra["c"] = cond(1, 2)
            if s % 16 == 12:
                extra["lock"] = quantised_locks({"fACutoff": 3000 + 200 * (i % 5), "envAD": 0.2})
            melody.append(step(s, [degree(root, scale, d)], 90 + rng.randint(0, 30), rng.choice([0.5, 1, 1.5]),
                               **extra))
    tracks.append({"length": length, "scale": 1, "steps": melody})
    bassline = []
    for s in range(0, length, 4):
        bassline.append(step(s, [degree(root - 12, scale, rng.choice([0, 0, 3, 4]))], 110, 3.5,
                             p=None if s % 8 == 0 else 85))
    tracks.append({"length": length, "scale": 1, "steps": bassline})
    if i % 3 == 0:
        counter = [step(s, chord(root + 12, scale, rng.choice([0, 3, 4, 5]), 3), 70, 6) for s in range(0, length, 8)]
        tracks.append({"length": length, "scale": 1, "steps": counter})
    return {"tracks": tracks}


# Drum patterns: one string per track, one character per step.
#   x hit, a accent, g ghost, o hit on 1:2, f hit on 4:4, r roll, p hit at 60 %
DRUM_PATTERNS = [
    ("House", 16, 0, ["a...x...a...x...", "....x.......x...", "..x...x...x...x.", "..........o.....",
                      "....x.......x...", ".......g......g.", "x.....x.....x...", "...........p...."]),
    ("Techno", 16, 0, ["a...a...a...a...", "....g.......g..g", "x.xxx.xxx.xxx.xx", "..o...o...o...o.",
                       "............x...", "......p.......p.", "...x.......x....", "r..............."]),
    ("Breaks", 16, 0, ["a.........a.....", "....a..g.g..a..g", "x.x.x.x.x.x.x.xr", "..............o.",
                       "....x...........", "...p......p.....", "..........x.....", ".......x........"]),
    ("Hip Hop", 16, 8, ["a......x..a.....", "....a.......a...", "x.x.x.x.x.x.x.x.", "........o.......",
                        "....x.......x...", "...........g....", "x..x..x.........", "..............p."]),
    ("Electro", 16, 0, ["a.....a...a.....", "....a.......a...", "x.xxx.xxx.xxx.xx", "......o.........",
                        "....x.......x..g", "..p.....p.......", ".x.......x......", "......x.....x..."]),
    ("Trap", 32, 0, ["a.........a.....a.....a.........", "........a...............a.......",
                     "x.x.x.xrx.x.x.x.x.x.x.xrx.rxx.x.", "..............o...............o.",
                     "........x...............x.......", "...............p.......p........",
                     "a.........a.....a.....a.........", "..........................f....."]),
    ("Garage", 16, 12, ["a.....x...a.....", "....a.......a...", "..x...x...x.x.x.", "......o.......o.",
                        "....x.......x...", ".g.....g...g....", "x.....x....x....", "...p.......p...."]),
    ("Dembow", 16, 0, ["a...x...a...x...", "...x..x....x..x.", "x.x.x.x.x.x.x.x.", "........o.......",
                       "...x..x....x..x.", "..p.......p.....", "x...x...x...x...", ".............p.."]),
    ("Afro", 16, 4, ["a.....x...x.....", "....g.......a...", "x.xxx.xxx.xxx.xx", "..o...o.........",
                     "............x...", "x..x..x...x..x..", "..x.....x..x....", "....p.......p..."]),
    ("Minimal", 16, 0, ["a...x...a...x...", "............g...", "..x...x...x...x.", ".........o......",
                        "....p...........", ".......x.......x", "x..........x....", "...p......p....."]),
    ("Jungle", 32, 0, ["a.........a.......x.....a.......", "....a..g.g..a..g....a..g.g..a.gg",
                       "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.xr", "......................o.........",
                       "............................x...", "...p.......p.......p.......p....",
                       "x.......x.......x.......x.......", "...............f................"]),
    ("Disco", 16, 0, ["a...a...a...a...", "....a.......a...", "x.x.x.x.x.x.x.x.", "..o...o...o...o.",
                      "....x.......x...", "..........p.....", "x.....x.....x...", ".............x.."]),
    ("Funk", 16, 6, ["a..x......a..x..", "....a..g.g..a...", "x.xxx.xxx.xxx.xx", ".......o........",
                     "............x...", "...p......p.....", "x..x..x...x..x..", ".......g.......g"]),
    ("Halftime", 32, 0, ["a.........x.........a.....x.....", "................a...............",
                         "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.", "......o...............o.........",
                         "................x...............", "..........p.............p.......",
                         "x.........x.........x...........", "..............................r."]),
    ("Footwork", 16, 0, ["a..x..x...a..x..", "....a.......a...", "x.x.x.x.x.x.x.x.", "...........o....",
                         "...x..x....x..x.", "..p.....p.....p.", "x.....x.....x...", "r..............."]),
    ("Industrial", 16, 0, ["a...a...a...a..x", "....a.......a.a.", "xxxxxxxxxxxxxxxx", "..o.......o.....",
                           "....x.......x...", "..r.......r.....", "x.x...x.x...x...", "......p.......p."]),
    ("Lo-Fi", 16, 10, ["a......x..a.....", "....g.......g...", "x.x.x.x.x.x.x.x.", "..............o.",
                       "....x.......x...", ".....p.....p....", "x.....x.........", "..p.......p....."]),
    ("Electro Funk", 16, 4, ["a..x..x...a.....", "....a.......a..g", "x.x.x.xxx.x.x.xx", "......o.......o.",
                             "....x.......x...", ".x.....x........", "x..x..x..x..x...", "...........p...."]),
]

DRUM_TRACK_NOTES = [36, 38, 42, 46, 39, 45, 60, 60]


def drum_steps(rng, pattern, track, note, fill_locks):
    steps = []
    for s, c in enumerate(pattern):
        if c == ".":
            continue
        v = {"a": 124, "x": 100, "g": 56, "o": 96, "f": 110, "r": 90, "p": 92}[c] - rng.randint(0, 6)
        extra = {"a": c == "a"}
        if c == "o":
            extra["c"] = cond(1, 2)
        if c == "f":
            extra["c"] = cond(4, 4)
        if c == "p":
            extra["p"] = 60
        if c == "r":
            extra.update(rr=rng.choice([4, 6]), rc=rng.choice([3, 4, 6]), rd=rng.choice([-3, -2, 2]))
        if c == "g":
            extra["mt"] = rng.choice([-4, 3, 5])
        if fill_locks and s % 8 == 6:
            extra["lock"] = quantised_locks(fill_locks(s))
        steps.append(step(s, [note], v, 0.5 if track in (2, 3) else 1.0, **extra))
    return steps


def drum_kit(rng, i):
    """Eight drum and percussion voices."""
    tone = (i % 5) / 4.0
    kinds = PERC_KINDS[i % len(PERC_KINDS)], PERC_KINDS[(i + 3) % len(PERC_KINDS)]
    return [kick(rng, tone), snare(rng, 1 - tone), hat(rng), hat(rng, True), clap(rng), tom(rng, tone),
            perc(rng, kinds[0]), perc(rng, kinds[1])]


def drums_preset(rng, i):
    title, length, swing, rows = DRUM_PATTERNS[i % len(DRUM_PATTERNS)]
    sounds = drum_kit(rng, i)
    locks = [None, None, lambda s: {"fACutoff": 9000 + 200 * (s % 5), "envAD": 0.08}, None,
             lambda s: {"spaceLevel": 70}, None, lambda s: {"fACutoff": 1200 + 100 * s % 800}, None]
    tracks = []
    for t, row in enumerate(rows):
        tracks.append({"length": length, "scale": 2 if length == 32 and title in ("Trap", "Jungle") else 1,
                       "steps": drum_steps(rng, row, t, DRUM_TRACK_NOTES[t], locks[t])})
    return sounds, {"tracks": tracks}, swing


def groove_preset(rng, i):
    title, length, swing, rows = DRUM_PATTERNS[(i * 7 + 3) % len(DRUM_PATTERNS)]
    tone = (i % 4) / 3.0
    sounds = [kick(rng, tone), snare(rng, 0.5), hat(rng), clap(rng), groove_bass(rng, i), groove_chord(rng, i),
              groove_lead(rng, i), groove_pad(rng, i)]
    root = 33 + rng.choice([0, 2, 3, 5, 7, 9])
    scale = SCALE_NAMES[i % len(SCALE_NAMES)]
    progression = [[0, 5, 3, 4], [0, 3, 6, 4], [0, 0, 5, 3], [0, 4, 5, 3]][i % 4]
    bars = len(progression)
    seq_len = 16 * (2 if i % 2 else 1)
    scale_t = 1
    tracks = []
    for t, note in ((0, 36), (1, 38), (2, 42), (3, 39)):
        row = rows[[0, 1, 2, 4][t]]
        steps = drum_steps(rng, row, t, note, None)
        tracks.append({"length": length, "scale": scale_t, "steps": steps})

    def chord_at(s):
        return progression[(s * bars) // seq_len]

    bass_steps = []
    for s in range(seq_len):
        if rows[0][s % len(rows[0])] != "." or (s % 4 == 3 and rng.random() < 0.5):
            d = chord_at(s) + rng.choice([0, 0, 0, 4, 7])
            extra = {"sl": s % 8 == 7, "a": s % 16 == 0}
            if s % 8 == 6:
                extra["lock"] = quantised_locks({"fACutoff": 500 + 100 * (i % 6), "fARes": 40})
            bass_steps.append(step(s, [degree(root, scale, d)], 100 + rng.randint(0, 20), 0.75, **extra))
    tracks.append({"length": seq_len, "scale": 1, "steps": bass_steps})

    stab_steps = []
    for s in range(seq_len):
        if s % 8 in (2, 6) or (s % 16 == 11 and i % 2 == 0):
            notes = chord(root + 24, scale, chord_at(s), 3 + (i % 2))
            stab_steps.append(step(s, notes, 88 + rng.randint(0, 16), 0.5,
                                   c=cond(3, 4) if s % 16 == 11 else None))
    tracks.append({"length": seq_len, "scale": 1, "steps": stab_steps})

    lead_steps = []
    lead_len = seq_len * 2
    for s in range(lead_len):
        if s % 3 == 0 or rng.random() < 0.2:
            tones = chord(root + 36, scale, progression[(s * bars) // lead_len], 4)
            lead_steps.append(step(s, [tones[(s // 3) % 4]], 80 + rng.randint(0, 30), 0.5,
                                   p=75 if s % 2 else None,
                                   lock=quantised_locks({"delayMix": 70}) if s % 16 == 15 else None))
    tracks.append({"length": lead_len, "scale": 2, "steps": lead_steps})

    pad_steps = [step(s, chord(root + 36, scale, chord_at(s) - 7, 4), 70, 15.5) for s in range(0, seq_len, 16)]
    if not pad_steps:
        pad_steps = [step(0, chord(root + 36, scale, 0, 4), 70, 15.5)]
    tracks.append({"length": seq_len, "scale": 1, "steps": pad_steps})
    return sounds, {"tracks": tracks}, swing


# ---------------------------------------------------------------------------
# Names.

NAMES = {
    "Bass": ["Rubber Floor", "Acid Line", "Tine Sub", "Reese Cloud", "Wobble Jaw", "Pluck Stack", "Digital Sub",
             "Night Driver", "Squelch", "Glass Bottom", "Low Reese", "Wub Engine", "Kick Pluck", "Vox Sub"],
    "Lead": ["Solo Saw", "Pulse Runner", "Sync Scream", "Throat Lead", "Glass Flute", "Fat Hook",
             "Bright Saw", "Wide Pulse", "Sync Siren", "Vowel Lead", "Steel Whistle", "Stack Lead",
             "Portamento", "Ribbon Solo"],
    "Pad": ["Warm Blanket", "Vox Halo", "Digital Dawn", "Organ Mist", "Soft Glass", "Bell Field", "Square Dusk",
            "Slow Tide", "Aurora", "Velvet Room", "Cold Light", "Breathing Wall", "Evening Sky", "Long Shadow"],
    "Keys": ["Tine Piano", "Reed Keys", "Funk Clav", "Digital Keys", "Soft Tines", "Barroom Reed", "Muted Clav",
             "Crystal Keys", "Suitcase", "Warm Reed", "Chicken Clav", "Chime Keys"],
    "Pluck": ["Saw Pluck", "Square Pick", "Digi Harp", "Soft Mallet", "Vox Pluck", "Bell Pluck", "Koto Echo",
              "Nylon Dot", "Pizz Delay", "Kalimba", "Tiny Harp", "Ping Pong"],
    "Bell": ["Tubular", "Glass Bell", "Temple", "Music Box", "Chime Tree", "Gamelan", "Crystal Bowl",
             "Cold Bells", "Handbell", "Star Chime"],
    "Organ": ["Drawbar Full", "Jazz Organ", "Church Air", "Combo Organ", "Gospel Drive", "Perc Organ",
              "Reed Organ", "Rotary Fast", "Rotary Slow", "Wheel Organ"],
    "Brass": ["Synth Brass", "Horn Section", "Brass Fall", "Soft Horns", "Stab Brass", "Tuba Low",
              "Poly Brass", "Fanfare", "Brass Swell", "Horn Pad"],
    "Strings": ["String Machine", "Silk Strings", "Choir Strings", "Chamber Ensemble", "Lush Strings",
                "Slow Strings", "Violas", "Tape Strings", "Cinema Strings", "Bright Ensemble",
                "Low Strings", "Glass Strings"],
    "Choir": ["Angel Choir", "Vox Humana", "Breath Choir", "Monks", "Ahh Pad", "Ooh Voices", "Cathedral",
              "Whisper Choir"],
    "FM": ["FM Tine", "FM Pluck", "Metal Bass", "Glass FM", "Wooden FM", "FM Brass", "Hollow FM", "FM Marimba",
           "Digital Harp", "Bright FM", "Bell Bass", "FM Growl"],
    "Sync": ["Sync Sweep", "Sync Wobble", "Sync Brass", "Hard Sync", "Sync Pad", "Sync Bass", "Sync Saw",
             "Sync Glide", "Sync Pulse", "Sync Lead"],
    "Texture": ["Dust Storm", "Radio Ghosts", "Frozen Lake", "Broken Signal", "Tape Hiss", "Deep Space",
                "Machine Room", "Rain Glass", "Night Forest", "Old Film", "Undertow", "Static Bloom"],
    "FX": ["Riser", "Laser Zap", "Bleep Storm", "Wind Tunnel", "Metal Hit", "Sweep Up", "Zapper", "Computer",
           "Gale", "Anvil"],
    "Percussion": ["Round Kick", "Tight Snare", "Closed Hat", "Open Hat", "Big Clap", "Floor Tom", "Rim Click",
                   "Cowbell", "Clave"],
    "Arp": ["Up Arp", "Down Arp", "Bounce Arp", "Wander Arp", "Pedal Arp", "Broken Arp", "Thirds Arp",
            "Trance Gate", "Night Arp", "Crystal Arp", "Pulse Arp", "Cascade", "Spiral", "Glitter Arp"],
    "Sequence": ["Berlin School", "Dark Cycle", "Motorik", "Late Train", "Question", "Hypnotic", "Counterpoint",
                 "Low Tide", "Circuit", "Pendulum", "Tiny Machine", "Distant Signal", "Lantern", "Harbour",
                 "Spindle", "Clockwork", "Drift Line"],
    "Drums": [],
    "Groove": ["Deep House Jam", "Warehouse", "Broken Funk", "Boom Bap", "Electro Night", "Trap Bells",
               "Two Step", "Perreo", "Afro Sunrise", "Minimal Drive", "Amen Rush", "Disco Lights", "Funk Shop",
               "Halftime Haze", "Juke Steps", "Steel Yard", "Dusty Tape", "Robot Funk", "Late Lounge",
               "Neon Club"],
}

RECIPES = {
    "Bass": bass, "Lead": lead, "Pad": pad, "Keys": keys, "Pluck": pluck, "Bell": bell, "Organ": organ,
    "Brass": brass, "Strings": strings, "Choir": choir, "FM": fm, "Sync": sync, "Texture": texture,
    "FX": effects, "Percussion": percussion,
}
ARP_SOUNDS = [pluck, lead, keys, bell, fm, sync, pluck]
SEQUENCE_SOUNDS = [bass, pluck, lead, fm, keys, sync]
CATEGORY_ORDER = ["Bass", "Lead", "Pad", "Keys", "Pluck", "Bell", "Organ", "Brass", "Strings", "Choir", "FM",
                  "Sync", "Texture", "FX", "Percussion", "Arp", "Sequence", "Drums", "Groove"]

DRUM_KIT_NAMES = ["Warm", "Hard", "Dusty", "Round", "Crisp", "Deep"]


def lower_octave(sound):
    """Every oscillator an octave down (where there is room)."""
    for n in range(1, 5):
        pid = "osc%dOct" % n
        sound.set(**{pid: max(OCT32, sound.values.get(pid, default_of(pid)) - 1)})


def kit_objects(sounds):
    """Track 1 plays the preset's own parameters; every kit object names all values that differ between them."""
    base = sounds[0].per_track()
    objects = []
    for s in sounds:
        own = s.per_track()
        keys = set(base) | set(own)
        obj = {}
        for pid in sorted(keys, key=index_of):
            value = own.get(pid, default_of(pid))
            obj[pid] = value
        objects.append(obj)
    return objects


def sequenced_params(sound, swing):
    params = dict(sound.values)
    params["seqOn"] = True
    if swing:
        params["seqSwing"] = quantise("seqSwing", 50 + swing)
    return params


def make_bank():
    presets = []

    def add(name, category, params, seq=None, kit=None):
        ordered = {pid: params[pid] for pid in sorted(params, key=index_of)}
        preset = {"name": name, "category": category, "params": ordered}
        if kit is not None:
            preset["kit"] = kit
        if seq is not None:
            preset["seq"] = seq
        presets.append(preset)

    for category in CATEGORY_ORDER:
        names = NAMES[category]
        if category in RECIPES:
            for i, name in enumerate(names):
                sound = RECIPES[category](rng_for(name), i)
                if "Bass" in name and category != "Bass":
                    lower_octave(sound)
                if category in LOUDER_DECAYING and "volume" not in sound.values:
                    sound.set(volume=LOUDER_DECAYING[category])
                add(name, category, sound.values)
        elif category == "Arp":
            for i, name in enumerate(names):
                rng = rng_for(name)
                sound = ARP_SOUNDS[i % len(ARP_SOUNDS)](rng, i)
                if i % 2 == 1:
                    sound.delay(DIV_8, DIV_16, 35, pingpong=True, wet=20)
                add(name, category, sequenced_params(sound, 0), seq=arp_sequence(rng, i))
        elif category == "Sequence":
            for i, name in enumerate(names):
                rng = rng_for(name)
                sound = SEQUENCE_SOUNDS[i % len(SEQUENCE_SOUNDS)](rng, i)
                add(name, category, sequenced_params(sound, 0), seq=sequence_sequence(rng, i))
        elif category == "Drums":
            for i, pattern in enumerate(DRUM_PATTERNS):
                name = "%s Kit" % pattern[0]
                rng = rng_for(name)
                sounds, seq, swing = drums_preset(rng, i)
                sounds[0].space(CHAMBER, 30 + 5 * (i % 4), 30).set(fxWet=12)
                add(name, category, sequenced_params(sounds[0], swing), seq=seq, kit=kit_objects(sounds))
        elif category == "Groove":
            for i, name in enumerate(names):
                rng = rng_for(name)
                sounds, seq, swing = groove_preset(rng, i)
                sounds[0].space(rng.choice([CHAMBER, WIDE]), 45, 35, wet=15)
                sounds[0].delay(DIV_8, DIV_16, 30, wet=15)
                add(name, category, sequenced_params(sounds[0], swing), seq=seq, kit=kit_objects(sounds))
    return {"bank": "Factory", "version": 1, "presets": presets}


def check(bank):
    names = [p["name"] for p in bank["presets"]]
    if len(set(names)) != len(names):
        raise SystemExit("duplicate names: %s" % sorted({n for n in names if names.count(n) > 1}))
    seen = {}
    for p in bank["presets"]:
        key = json.dumps([p["params"], p.get("kit"), p.get("seq")], sort_keys=True)
        if key in seen:
            raise SystemExit("%s repeats %s" % (p["name"], seen[key]))
        seen[key] = p["name"]


def main():
    ids = table_ids_from_source()
    if ids != ORDER:
        diff = [(i, a, b) for i, (a, b) in enumerate(zip(ids, ORDER)) if a != b][:5]
        raise SystemExit("parameter table differs from core/ParameterTable.cpp: %s" % diff)
    bank = make_bank()
    check(bank)
    shipped = os.path.join(ROOT, "resources", "factory-presets.json")
    text = json.dumps(bank, indent=1, ensure_ascii=False).replace("\n", "\r\n") + "\r\n"
    if sys.argv[1:] == ["--check"]:
        with open(shipped, encoding="utf-8", newline="") as f:
            same = f.read() == text
        print("the shipped bank is %s" % ("up to date" if same else "NOT what the recipes make; run this script"))
        sys.exit(0 if same else 1)
    out = sys.argv[1] if len(sys.argv) > 1 else shipped
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    with_seq = sum(1 for p in bank["presets"] if "seq" in p)
    with_kit = sum(1 for p in bank["presets"] if "kit" in p)
    categories = len({p["category"] for p in bank["presets"]})
    print("%d presets in %d categories, %d with a sequence, %d with a kit -> %s"
          % (len(bank["presets"]), categories, with_seq, with_kit, out))


INDEX = {pid: i for i, pid in enumerate(ORDER)}

if __name__ == "__main__":
    main()
