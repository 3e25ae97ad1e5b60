#!/usr/bin/env python3
"""A plain double-precision model of the reverb engine and of the effect chain's wet
path, step by step, written apart from the C++ so that the two can check each other.
The one single-precision product whose order could go either way (the cores' LFO term
0.417698 t^2) is taken left to right, 0.417698 x t x t.

ReferenceModelTest.cpp pins a few output samples of two runs against the values this
script prints. Run it with python3 (no packages needed); it takes a few seconds.
Single-precision steps (the cores' memories and their LFO) are rounded with struct."""
import math, struct

LN2F = 0.693147182464599609375
def f32(x): return struct.unpack('f', struct.pack('f', x))[0]
TINY = 2.22507e-308

class Sm:
    def __init__(s, timeMs=500.0, current=0.0, sr=44100.0, decayLog=-4.605):
        s.sampleRate=sr; s.timeMs=timeMs; s.coef=1.0; s.current=current; s.previous=-1.0; s.decayLog=decayLog
    def update(s):
        s.coef = 1.0 if s.timeMs == 0 else 1 - math.exp(s.decayLog / (s.timeMs * 0.001 * s.sampleRate))
        s.previous = -s.current if s.current != 0 else 1.0
    def setSR(s, sr): s.sampleRate = sr; s.update()
    def next(s, t):
        n = (t - s.current) * s.coef + s.current
        if n != s.previous:
            s.previous = s.current; s.current = n; s.moving = True
        else:
            s.previous = t; s.current = t; s.moving = False
        return s.current

def mksm(ms, cur=0.0):
    s = Sm(); s.timeMs = ms; s.current = cur; s.update(); return s

def gainrec():
    s = Sm(); s.timeMs = 500; s.update(); s.current = 1.0; s.previous = -1.0; s.timeMs = 20; s.update(); return s

class Env:
    def __init__(s, a, r, h, dl=-4.605, sr=44100.0):
        s.sampleRate=sr; s.attackMs=a; s.releaseMs=r; s.holdMs=h; s.decayLog=dl
        s.envelope=0.0; s.peakReset=0.0; s.holdCounter=0; s.heldPeak=0.0; s.stage=0; s.holding=False
        s.upA(); s.upR(); s.holdSamples=int(h*0.001*sr)
    def c(s, ms): return 1.0 if (ms == 0 or s.sampleRate == 0) else 1 - math.exp(s.decayLog / (ms * 0.001 * s.sampleRate))
    def upA(s): s.attackCoef = s.c(s.attackMs)
    def upR(s): s.releaseCoef = s.c(s.releaseMs)
    def prepare(s, sr):
        s.sampleRate = sr; s.upA(); s.upR(); s.holdSamples = int(s.holdMs * 0.001 * sr)
        s.stage = 0; s.holdCounter = 0; s.heldPeak = 0.0; s.holding = False
    def proc(s, x):
        e = s.envelope; ps = s.stage
        if x > e: y = e + (x - e) * s.attackCoef; s.stage = 1
        elif x < e: y = e + (x - e) * s.releaseCoef; s.stage = 2
        else: y = e
        if 0 < abs(y) < TINY: y = 0.0
        s.envelope = y
        if not s.holding:
            if ps == 1 and s.stage == 2:
                s.heldPeak = e; s.holding = True; s.holdCounter = 0
            else:
                return y
        else:
            if ps == 2 and s.stage == 1: s.holdCounter = 0
        out = y if y > s.heldPeak else s.heldPeak
        s.heldPeak = out; s.holdCounter += 1
        if s.holdCounter >= s.holdSamples:
            s.envelope = out; s.heldPeak = s.peakReset; s.holdCounter = 0; s.holding = False
        return out

def design(t, f, width, gain, sr):
    f = min(f, 0.49 * sr)
    w0 = 6.28318530718 * f / sr
    A = 10 ** (gain / 40)
    v = width if t in (0, 3, 4) else (width - 0.2) / 11.8 * 1.2 + 0.3
    q = 1 / (2 * math.sinh((LN2F / 2) / v)); al = math.sin(w0) / (2 * q); c = math.cos(w0); sA = math.sqrt(A)
    if t == 0: b = (1 + al * A, -2 * c, 1 - al * A); a = (1 + al / A, -2 * c, 1 - al / A)
    elif t == 1:
        b = (A * ((A + 1) - (A - 1) * c + 2 * sA * al), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - 2 * sA * al))
        a = ((A + 1) + (A - 1) * c + 2 * sA * al, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - 2 * sA * al)
    elif t == 2:
        b = (A * ((A + 1) + (A - 1) * c + 2 * sA * al), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - 2 * sA * al))
        a = ((A + 1) - (A - 1) * c + 2 * sA * al, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - 2 * sA * al)
    elif t == 3: b = ((1 - c) / 2, 1 - c, (1 - c) / 2); a = (1 + al, -2 * c, 1 - al)
    else: b = ((1 + c) / 2, -(1 + c), (1 + c) / 2); a = (1 + al, -2 * c, 1 - al)
    return (b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0])

class BQ:  # one channel, direct form I with the denormal flush
    def __init__(s): s.c = (0, 0, 0, 0, 0); s.x1 = s.x2 = s.y1 = s.y2 = 0.0
    def clear(s): s.x1 = s.x2 = s.y1 = s.y2 = 0.0
    def proc(s, x):
        b0, b1, b2, a1, a2 = s.c
        y = b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2
        if 0 < abs(y) < TINY: y = 0.0
        s.x2 = s.x1; s.x1 = x; s.y2 = s.y1; s.y1 = y
        return y

class SBQ:
    def __init__(s, t, f, w, g, sr=44100.0):
        s.l = BQ(); s.r = BQ(); s.t = t; s.f = f; s.w = w; s.g = g; s.sr = sr
    def update(s): s.l.c = s.r.c = design(s.t, s.f, s.w, s.g, s.sr)

class SmBQ:
    def __init__(s, t, f, w, g):
        s.l = BQ(); s.r = BQ(); s.fs = mksm(50); s.gs = mksm(50); s.sr = 44100.0; s.f = f; s.w = w; s.g = g; s.t = t; s.moving = True
    def prepare(s, sr):
        s.sr = sr; s.l.clear(); s.r.clear(); s.fs.setSR(sr); s.gs.setSR(sr); s.update()
    def update(s):
        f = s.fs.next(s.f); m1 = s.fs.moving; g = s.gs.next(s.g); m2 = s.gs.moving
        s.moving = m1 or m2
        s.l.c = s.r.c = design(s.t, f, s.w, g, s.sr)

class FO:
    def __init__(s, hp, f, sr=44100.0): s.hp = hp; s.f = f; s.sr = sr; s.x1 = s.y1 = 0.0; s.design()
    def design(s):
        f = min(s.f, 0.49 * s.sr)
        w = 6.28318530718 * f / s.sr; p = math.cos(w) / (1 + math.sin(w))
        if s.hp: s.b0 = (1 + p) / 2; s.b1 = -(1 + p) / 2
        else: s.b0 = s.b1 = (1 - p) / 2
        s.a1 = -p
    def prepare(s, sr): s.sr = sr; s.design(); s.x1 = s.y1 = 0.0
    def proc(s, x):
        y = s.b0 * x + s.b1 * s.x1 - s.a1 * s.y1; s.x1 = x; s.y1 = y; return y

class Cross:
    def __init__(s, hp): s.hp = hp; s.f = 2000.0; s.sr = 44100.0; s.L = [0.0] * 4; s.R = [0.0] * 4
    def update(s):
        w = 6.28318530718 * min(s.f, 0.49 * s.sr) / s.sr; al = math.sin(w) / (2 * 0.5)
        h = (1 - al) * 0.5 / (1 + al) + 0.5; c = math.cos(w) * h
        if s.hp: b0 = b2 = (h + c) / 2; b1 = -(h + c)
        else: b0 = b2 = (h - c) / 2; b1 = h - c
        s.c = (b0, b1, b2, -2 * c, (1 - al) / (1 + al))
    def reset(s): s.L = [0.0] * 4; s.R = [0.0] * 4
    def sec(s, st, x):
        b0, b1, b2, a1, a2 = s.c; x1, x2, y1, y2 = st
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        st[:] = [x, x1, y, y1]; return y
    def proc(s, l, r): return s.sec(s.L, l), s.sec(s.R, r)

class Shaper:
    def __init__(s):
        s.tg = 1.0; s.sg = 1.0
        s.ms = Env(300, 300, 0); s.pk = Env(0, 0, 0); s.ge = Env(0.1, 100, 0)
    def setT(s, dB): s.tg = 10 ** (dB / 20) if dB > -100 else 0.0; s.times()
    def setS(s, dB): s.sg = 10 ** (dB / 20) if dB > -100 else 0.0; s.times()
    def times(s):
        if s.sg > s.tg: s.ge.attackMs = 100; s.ge.releaseMs = 0
        else: s.ge.attackMs = 0; s.ge.releaseMs = 100
        s.ge.upA(); s.ge.upR()
    def prepare(s, sr):
        for e in (s.ms, s.pk, s.ge): e.prepare(sr)
    def proc(s, l, r):
        p = max(abs(l), abs(r)); m = s.ms.proc(p * p); k = s.pk.proc(p)
        g0 = s.sg
        zero = (m < 2.2250738585072014e-308) or (m <= 2.220446049250313e-16 * max(m, 0))
        if not zero and k / math.sqrt(m) > 3.0: g0 = s.tg
        return s.ge.proc(g0)

class Rev:
    def __init__(s): s.sr = 44100.0; s.bpm = 120.0; s.length = 0; s.pos = 0.0
    def alloc(s):
        n = s.length; s.bl = [0.0] * n; s.br = [0.0] * n; s.sl = [0.0] * n; s.sr_ = [0.0] * n
        s.win = [(1 - math.cos(6.283185307179586 * i / (n - 1))) / 2 for i in range(n)]
    def prepare(s, fs): s.sr = fs; s.length = int(60000 / s.bpm / 1000 * fs); s.alloc(); s.pos = 0.0
    def setTempo(s, bpm):
        if bpm != s.bpm: s.pos = 0.0; s.bpm = bpm; s.length = int(60000 / bpm / 1000 * s.sr); s.alloc()
    def clear(s):
        n = s.length; s.bl = [0.0] * n; s.br = [0.0] * n; s.sl = [0.0] * n; s.sr_ = [0.0] * n
    def proc(s, l, r, rev):
        i = int(s.pos); w = s.win[i]; aL = s.bl[i]; aR = s.br[i]; s.bl[i] = l; s.br[i] = r
        s.pos += 1.0
        if s.pos >= s.length:
            s.pos = 0.0; s.sl = s.bl[:]; s.sr_ = s.br[:]
            n = s.length; s.bl = [s.sl[n - 1 - j] for j in range(n)]; s.br = [s.sr_[n - 1 - j] for j in range(n)]
        return (aL * w, aR * w) if rev else (l, r)

class Mem:  # ring with read-position rule, clamped below one turn
    def __init__(s): s.buf = []; s.n = 0; s.w = 0; s.r = 0; s.fr = 0.0
    def alloc(s, n): s.buf = [0.0] * n; s.n = n; s.w = 0; s.r = 0; s.fr = 0.0
    def setD(s, D):
        if not (D > 0): D = 0.0
        elif D > s.n - 1: D = float(s.n - 1)
        s.r = s.w - int(D)
        if s.r < 0: s.r += s.n
        s.fr = D - int(D)
    def a(s, x): return x if s.r == s.w else s.buf[s.r]
    def b(s): return s.buf[s.n - 1 if s.r == 0 else s.r - 1]
    def adv(s):
        s.r += 1; s.w += 1
        if s.r >= s.n: s.r = 0
        if s.w >= s.n: s.w = 0

class AP100:
    def __init__(s, ms, g): s.m = Mem(); s.ms = ms; s.g = g; s.sr = 44100.0
    def prepare(s, fs): s.sr = fs; s.m.alloc(int(fs * 0.1)); s.m.setD(s.ms * 0.001 * fs)
    def proc(s, x):
        m = s.m; v = m.fr * m.b() + (1 - m.fr) * m.a(x); y = v - s.g * x
        m.buf[m.w] = y * s.g + x; m.adv(); return y

class Delay:
    def __init__(s, maxms): s.m = Mem(); s.maxms = maxms; s.sr = 44100.0; s.ms = 0.0
    def prepare(s, fs): s.sr = fs; s.m.alloc(int(fs * s.maxms / 1000)); s.m.setD(s.ms * 0.001 * fs)
    def setMs(s, ms): s.ms = ms; s.m.setD(ms * 0.001 * s.sr)
    def proc(s, x):
        m = s.m; v = m.fr * m.b() + (1 - m.fr) * m.a(x); m.buf[m.w] = v * 0.0 + x; m.adv(); return v

TWOPI = 6.28318530718
C1 = f32(1.312236); C2 = f32(0.417698); C3 = f32(0.96525097)
def lfo(theta):
    t = f32(theta)
    if t >= 0: return f32(f32(f32(C1 * t) - f32(f32(C2 * t) * t)) * C3)
    at = abs(t)
    return -f32(f32(f32(C1 * at) - f32(f32(C2 * t) * t)) * C3)

class AP3:
    def __init__(s, mod, off):
        s.m = Mem(); s.g = -0.71; s.sr = 44100.0; s.spm = 44.1; s.base = 0.0; s.depth = 0.0; s.mod = mod
        s.rate = 0.2; s.off = off; s.phase = 0.0; s.inc = 0.2 / 44100.0 * TWOPI
    def prepare(s, fs): s.sr = fs; s.spm = fs * 0.001; s.m.alloc(int(fs)); s.inc = s.rate / fs * TWOPI
    def proc(s, x):
        if s.mod:
            th = s.phase + s.off
            while th > TWOPI * 0.5: th -= TWOPI
            s.phase += s.inc
            while s.phase > TWOPI * 0.5: s.phase -= TWOPI
            d = max(0.0, s.base + s.depth * 0.5 * lfo(th))
        else: d = s.base
        m = s.m; m.setD(d * s.spm)
        a = m.a(x); b = m.b(); v = a + (b - a) * m.fr
        w = x - s.g * v; m.buf[m.w] = f32(w); m.adv(); return s.g * w + v

TABLE = [(13.309, 23.117, 49.711), (15.193, 27.103, 51.109), (17.707, 31.307, 53.309), (19.709, 31.907, 59.333),
         (21.997, 33.107, 63.311), (25.903, 35.107, 69.313), (27.241, 37.307, 71.387), (33.203, 39.301, 75.307),
         (15.101, 21.911, 51.307), (17.107, 25.903, 55.313), (19.913, 29.101, 57.301), (21.961, 31.121, 63.311),
         (23.719, 31.721, 67.307), (27.701, 31.907, 71.317), (29.917, 33.703, 73.709), (32.051, 35.729, 71.707)]
OFFS = [0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15]

class Line:
    def __init__(s, i):
        off = OFFS[i] / 16 * TWOPI
        s.A = AP3(False, off); s.B = AP3(True, off); s.Ams, s.Bms, s.Lms = TABLE[i]
        s.m = Mem(); s.sr = 44100.0; s.delayMs = 0.0
        s.lp = FO(False, 20000.0); s.hp = FO(True, 20.0); s.fz = mksm(20); s.frozen = False; s.sf = 1.0; s.ss = mksm(20)
    def prepare(s, fs):
        s.A.prepare(fs); s.B.prepare(fs); s.sr = fs; s.m.alloc(int(fs)); s.m.setD(s.delayMs * 0.001 * fs)
        s.lp.prepare(fs); s.hp.prepare(fs); s.ss.setSR(fs); s.fz.setSR(fs)
    def proc(s, x):
        if not s.frozen:
            sz = s.ss.next(s.sf); s.A.base = sz * s.Ams; s.B.base = sz * s.Bms; s.delayMs = sz * s.Lms
            s.m.setD(s.delayMs * 0.001 * s.sr)
        x = s.A.proc(x); x = s.B.proc(x)
        m = s.m; a = m.a(x); b = m.b(); m.buf[m.w] = f32(x); y = a + (b - a) * m.fr; m.adv()
        h = s.hp.proc(y); l = s.lp.proc(h)
        f = s.fz.next(1.0 if s.frozen else 0.0)
        return (1 - f) * l + f * y

class Core:
    def __init__(s):
        s.ig = mksm(20); s.fb = mksm(20); s.lines = [Line(i) for i in range(16)]
        s.N = 8; s.frozen = False; s.lastL = 0.0; s.lastR = 0.0; s.feedback = 0.0; s.decayMs = 1000.0; s.size = 50.0
        s.setModRate(4)
    def prepare(s, fs):
        for l in s.lines: l.prepare(fs)
        s.ig.setSR(fs); s.fb.setSR(fs)
    def setModRate(s, x):
        r = 25 ** (x / 100) * 0.2
        for l in s.lines:
            for ap in (l.A, l.B): ap.rate = r; ap.inc = r / ap.sr * TWOPI
    def setModDepth(s, x):
        d = x / 100 * 6 + 0.5
        for l in s.lines: l.A.depth = d; l.B.depth = d
    def setSize(s, x):
        s.size = x; f = 0.3 * 5 ** (x / 100)
        for l in s.lines: l.sf = f
        s.updateFeedback()
    def setDecay(s, ms): s.decayMs = ms; s.updateFeedback()
    def setLowPass(s, hz):
        for l in s.lines: l.lp.f = hz; l.lp.design()
    def setHighPass(s, hz):
        for l in s.lines: l.hp.f = hz; l.hp.design()
    def setFreeze(s, f):
        s.frozen = f
        for l in s.lines: l.frozen = f
    def updateFeedback(s):
        N = s.N
        S = 0.5 * (sum((l.Ams + l.Bms + l.Lms) * l.sf for l in s.lines[:N]) + sum((l.Ams + l.Bms + l.Lms) * l.sf for l in s.lines[8:8 + N]))
        s.feedback = 0.0 if s.decayMs <= 0 else (0.001 ** (S / s.decayMs)) ** (1 / N)
    def reset(s):
        for l in s.lines:
            for mm in (l.A.m, l.B.m, l.m): mm.buf = [0.0] * mm.n
            l.lp.x1 = l.lp.y1 = l.hp.x1 = l.hp.y1 = 0.0
        s.lastL = s.lastR = 0.0
    def proc(s, L, R):
        fb = s.fb.next(1.0 if s.frozen else s.feedback)
        g = s.ig.next(0.0 if s.frozen else 1.0)
        xL = L * g; xR = R * g
        oL = [0.0] * 8; oR = [0.0] * 8
        for i in range(s.N):
            if i == 0: iL = fb * s.lastR + xL; iR = fb * s.lastL + xR
            elif i % 2 == 1: iL = fb * oL[i - 1] + xL; iR = fb * oR[i - 1] + xR
            else: iL = fb * oR[i - 1] + xL; iR = fb * oL[i - 1] + xR
            oL[i] = s.lines[i].proc(iL); oR[i] = s.lines[8 + i].proc(iR)
        s.lastL = oL[s.N - 1]; s.lastR = oR[s.N - 1]
        sl = 0.0; sr = 0.0
        for i in range(s.N): sl += oL[i]; sr += oR[i]
        return sl, sr

class Ducker:
    def __init__(s):
        s.ratio = 10.0; s.th = 0.0; s.kf = 0.0; s.kw = 0.0; s.kl = 0.0; s.kh = 0.0; s.amount = 1.0
        s.fol = Env(0, 80, 10, -1.00239343)
    def prepare(s, fs): s.fol.prepare(fs)
    def setThreshold(s, t):
        s.th = t; s.kw = t * s.kf * -1; s.kl = t - s.kw / 2; s.kh = t + s.kw / 2
    def proc(s, L, R, key):
        a = (abs(key) + abs(key)) * 0.5
        lev = -96.0 if a < 1.584893192461114e-05 else 20 * math.log10(a)
        sl = 1 - 1 / s.ratio
        if s.kw > 0 and s.kl < lev < s.kh: g = -sl * (lev - s.kl) ** 2 / (2 * s.kw)
        else: g = (s.th - lev) * sl
        g = min(0.0, g)
        g = -s.fol.proc(-g)
        lin = 10 ** (g / 20); v = s.amount
        return (1 - v) * L + v * lin * L, (1 - v) * R + v * lin * R

class Engine:
    def __init__(s):
        s.outputGain = 10 ** 0.21; s.startSync = True; s.eco = False; s.frozen = False; s.eqAmount = 1.0
        s.eqF = [95.0, 329.72, 4568.9, 17287.0]; s.eqG = [-2.09, -4.07, -6.17, -4.25]; s.eqW = [0.165, 0.605, 0.5, 0.309]
        s.shaper = Shaper(); s.low = Cross(False); s.high = Cross(True); s.low.f = s.high.f = 1000.0; s.low.update(); s.high.update()
        s.mult = 1.0
        s.finalMix = mksm(20); s.preSm = mksm(100); s.earlySm = mksm(20); s.diffSm = mksm(20)
        s.preL = Delay(5000); s.preR = Delay(5000)
        s.toneLo = SBQ(1, 635, 1.0, 0.0); s.toneLo.update(); s.toneHi = SBQ(2, 635, 1.0, 0.0); s.toneHi.update()
        s.elpL = FO(False, 1000.0); s.ehpL = FO(True, 1000.0); s.elpR = FO(False, 1000.0); s.ehpR = FO(True, 1000.0)
        s.preDelayMs = 0.0; s.decayMs = 0.0
        s.core1 = Core(); s.core2 = Core(); s.rev = Rev(); s.reverse = False; s.dualBand = True
        s.duck = Ducker(); s.gentle = False; s.duckOn = False
        g = 0.7071067811865475
        s.diffL = [AP100(ms, g) for ms in (14.7011, 5.0021, 1.7011)]; s.diffR = [AP100(ms, g) for ms in (14.7011, 5.0021, 1.7011)]
        s.sideGain = 1.0; s.sideSm = mksm(20); s.mono = 0.0; s.monoSm = Sm()
        s.colour = [SBQ(0, 1000, 1.0, 0.0) for _ in range(4)]
        s.colourGain = Sm(); s.colourGain.timeMs = 500; s.colourGain.update(); s.colourGain.current = 1.0; s.colourGain.previous = -1.0
        s.colourGain.timeMs = 20; s.colourGain.update(); s.colourTarget = 10 ** -0.75
        s.low.f = s.high.f = 2000.0; s.low.update(); s.high.update()
        s.side = BQ(); s.sideF = 1000.0; s.sideSR = 44100.0; s.side.c = design(4, 1000, 0.5, 0, 44100.0)
        s.spPre = SmBQ(2, 5000.0, 0.5, 4.5); s.spPost = SmBQ(2, 5000.0, 0.5, 4.5)
    def prepare(s, fs):
        s.fs = fs
        s.finalMix.setSR(fs); s.preSm.setSR(fs); s.shaper.prepare(fs); s.preL.prepare(fs); s.preR.prepare(fs)
        s.core1.prepare(fs); s.core2.prepare(fs); s.sideSm.setSR(fs)
        s.monoSm.sampleRate = fs; s.monoSm.timeMs = 20; s.monoSm.current = 0.0; s.monoSm.update()
        for b in s.colour: b.sr = fs; b.l.clear(); b.r.clear(); b.update()
        s.colourGain.setSR(fs)
        for b in (s.low, s.high): b.sr = fs; b.reset(); b.update()
        s.rev.prepare(fs); s.duck.prepare(fs)
        for a, b in zip(s.diffL, s.diffR): a.prepare(fs); b.prepare(fs)
        for b in (s.toneLo, s.toneHi): b.sr = fs; b.l.clear(); b.r.clear(); b.update()
        for f in (s.elpL, s.ehpL, s.elpR, s.ehpR): f.prepare(fs)
        s.sideSR = fs; s.side.clear(); s.side.c = design(4, s.sideF, 0.5, 0, fs)
        s.spPre.prepare(fs); s.spPost.prepare(fs); s.earlySm.setSR(fs); s.diffSm.setSR(fs)
        s.maxPre = (int(fs * 5) - 1) * 1000 / fs
    def setDecay(s, ms): s.decayMs = ms; s.core1.setDecay(ms); s.core2.setDecay(ms * s.mult)
    def updateColourEq(s):
        types = [1, 0, 0, 2]
        for i, b in enumerate(s.colour): b.t = types[i]; b.f = s.eqF[i]; b.g = s.eqG[i] * s.eqAmount; b.w = s.eqW[i]; b.update()
    def updateDuckerRelease(s):
        f = 1.0 if s.duckOn else 0.0; ms = 10 * (f / 100) ** 2 + 80
        if s.gentle: ms *= 4
        s.duck.fol.releaseMs = ms; s.duck.fol.upR()
    def reset(s):
        for b in s.colour: b.l.clear(); b.r.clear()
        s.low.reset(); s.high.reset(); s.core1.reset(); s.core2.reset()
        s.preL.m.buf = [0.0] * s.preL.m.n; s.preR.m.buf = [0.0] * s.preR.m.n
        s.rev.clear()
        for a in s.diffL + s.diffR: a.m.buf = [0.0] * a.m.n
        s.side.clear()
        for sp in (s.spPre, s.spPost): sp.l.clear(); sp.r.clear()
    def proc(s, xL, xR):
        g = s.shaper.proc(xL, xR); sL = xL * g; sR = xR * g
        uL, uR = s.rev.proc(sL, sR, s.reverse)
        if s.spPre.moving: s.spPre.update()
        uL = s.spPre.l.proc(uL); uR = s.spPre.r.proc(uR)
        dL, dR = uL, uR
        for a, b in zip(s.diffL, s.diffR): dL = a.proc(dL); dR = b.proc(dR)
        tgt = 1.0 if (s.startSync and not s.frozen) else 0.0
        w = s.diffSm.next(tgt)
        cL = (1 - w) * uL + w * dL; cR = (1 - w) * uR + w * dR
        if s.dualBand and not s.eco:
            lL, lR = s.low.proc(cL, cR); hL, hR = s.high.proc(cL, cR)
            aL, aR = s.core1.proc(lL, lR); bL, bR = s.core2.proc(-hL, -hR)
            wL = aL + bL; wR = aR + bR
        else:
            wL, wR = s.core1.proc(cL, cR)
        wL *= s.outputGain; wR *= s.outputGain
        eL = s.ehpL.proc(s.elpL.proc(dL)); eR = s.ehpR.proc(s.elpR.proc(dR))
        if s.spPost.moving: s.spPost.update()
        eL = s.spPost.l.proc(eL); eR = s.spPost.r.proc(eR)
        e = s.earlySm.next(tgt)
        tL = wL + e * eL; tR = wR + e * eR
        side = s.side.proc((tL - tR) * 0.5); mid = (tL + tR) * 0.5
        L = mid + side; R = mid - side
        L = s.toneLo.l.proc(L); R = s.toneLo.r.proc(R); L = s.toneHi.l.proc(L); R = s.toneHi.r.proc(R)
        c = s.colourGain.next(s.colourTarget); L *= c; R *= c
        for b in s.colour: L = b.l.proc(L); R = b.r.proc(R)
        mid = (L + R) * 0.5; side = (L - R) * 0.5 * s.sideSm.next(s.sideGain)
        L = mid + side; R = mid - side
        m = s.monoSm.next(s.mono); mono = (L + R) * 0.5
        L = (1 - m) * L + m * mono; R = (1 - m) * R + m * mono
        L, R = s.duck.proc(L, R, (xL + xR) * 0.5)
        tgtp = s.preDelayMs
        if not (tgtp > 0): tgtp = 0.0
        elif tgtp > s.maxPre: tgtp = s.maxPre
        p = s.preSm.next(tgtp)
        s.preL.setMs(p); s.preR.setMs(p)
        L = s.preL.proc(L); R = s.preR.proc(R)
        a = s.finalMix.next(1.0)
        return (1 - a) * xL + a * L, (1 - a) * xR + a * R

class Gate:
    def __init__(s):
        s.threshold = 0.0; s.range = -100.0; s.hyst = 0.0; s.open = False; s.amount = 1.0
        s.fol = Env(5, 0, 100); s.ts = Sm(); s.ts.timeMs = 20; s.ts.current = 0; s.ts.update(); s.as_ = Sm(); s.as_.timeMs = 20; s.as_.current = 0; s.as_.update()
    def prepare(s, fs): s.fol.prepare(fs); s.ts.setSR(fs); s.as_.setSR(fs)
    def proc(s, L, R):
        lev = (abs(L) + abs(R)) * 0.5
        ldb = -96.0 if lev < 1.584893192461114e-05 else 20 * math.log10(lev)
        t = s.ts.next(s.threshold)
        if s.open:
            if ldb < t - s.hyst: g = s.range; s.open = False
            else: g = 0.0
        else:
            if ldb > t: g = 0.0; s.open = True
            else: g = s.range
        gdb = s.fol.proc(g); lin = 10 ** (gdb / 20)
        a = s.as_.next(s.amount)
        return (1 - a) * L + a * (lin * L), (1 - a) * R + a * (lin * R)


class Lcg:
    """The test input: the same generator as in ReferenceModelTest.cpp."""
    def __init__(s): s.state = 12345
    def next(s):
        s.state = (s.state * 1103515245 + 12345) % 2147483648
        return s.state / 2147483648.0 - 0.5

FIXED_BANDS = [(30.0, -6.0, 1.0), (805.0, -2.5, 0.41), (10145.0, -11.0, 1.0)]

def fixedSettings(e):
    for i, (hz, db, w) in enumerate(FIXED_BANDS):
        e.eqF[i] = hz; e.eqG[i] = db; e.eqW[i] = w
    e.updateColourEq(); e.core1.setModRate(3); e.core2.setModRate(3)

def engineRun():
    """ReferenceModelTest.EngineFollowsEveryStepOverAWholeRun"""
    e = Engine(); fixedSettings(e); e.prepare(48000.0)
    for c in (e.core1, e.core2): c.setSize(50.0); c.setModDepth(50.0)
    for c in (e.core1, e.core2): c.setHighPass(110.0); c.setLowPass(15000.0)
    for f in (e.ehpL, e.ehpR): f.f = 110.0; f.design()
    for f in (e.elpL, e.elpR): f.f = 15000.0; f.design()
    for sp in (e.spPre, e.spPost): sp.moving = True; sp.g = 50 / 100 * 9
    e.toneLo.g = -3.75 * 0.15; e.toneLo.update(); e.toneHi.g = 3.75 * 0.15; e.toneHi.update()
    e.shaper.setT(abs(50.0) * 0.01 * -10.800000190734863); e.shaper.setS(0.0)
    e.sideF = 160.0; e.side.c = design(4, 160.0, 0.5, 0.0, 48000.0)
    e.eqAmount = 0.7; e.updateColourEq()
    for b in (e.low, e.high): b.f = 4000.0; b.update()
    e.mult = 2.0; e.core1.setDecay(e.decayMs); e.core2.setDecay(e.decayMs * 2.0)
    e.gentle = True; e.updateDuckerRelease()
    e.duck.setThreshold(60 * 0.75 / 100 * -48); e.duckOn = True; e.updateDuckerRelease()
    e.sideGain = 10 ** (30 / 100 * 4 / 20); e.mono = 0.0
    e.rev.setTempo(999.0)
    e.preDelayMs = 23.7
    e.setDecay(2000.0)
    rng = Lcg(); out = []
    for i in range(7000):
        if i == 3000: e.reverse = True
        if i == 4000: e.sideGain = 1.0; e.mono = 0.6
        if i == 5000: e.startSync = False
        if i == 6000: e.eco = True; e.frozen = True; e.core1.setFreeze(True); e.core2.setFreeze(True)
        l = rng.next(); r = rng.next() * (1.0 if i < 2000 else 0.1)
        if i % 997 == 0: l = 0.99; r = -0.95
        out.append(e.proc(l, r))
    return out

def chainRun():
    """ReferenceModelTest.ChainFollowsEveryStepOverAWholeRun"""
    fs = 48000.0
    e = Engine(); fixedSettings(e)
    gate = Gate(); gate.fol.attackMs = 2.0; gate.fol.upA(); gate.fol.holdMs = 100.0; gate.hyst = 1.0
    modSm = mksm(50)
    qm = gainrec(); wm = gainrec()
    e.prepare(fs); qm.setSR(fs); modSm.setSR(fs); gate.prepare(fs); wm.setSR(fs)
    for c in (e.core1, e.core2): c.setSize(50.0)
    e.core1.N = 8; e.core2.N = 6; qtarget = 10 ** 0.025           # "PRISTINE"
    e.mult = 4.0
    bar = 60000 / 400.0 * 4                                          # 400 BPM
    def times(startSync, startMs):
        s = bar * 0.125                                              # start 1/8, end one bar
        if s >= 50 / 100 * 15: s -= 50 / 100 * 15
        e.preDelayMs = s if startSync else startMs
        e.setDecay(max(0.0, bar * 1.0 - (s if startSync else startMs)))
    times(True, 0.0)
    for c in (e.core1, e.core2): c.setHighPass(110.0); c.setLowPass(15000.0)
    for f in (e.ehpL, e.ehpR): f.f = 110.0; f.design()
    for f in (e.elpL, e.elpR): f.f = 15000.0; f.design()
    for sp in (e.spPre, e.spPost): sp.moving = True; sp.g = 4.5
    gate.threshold = -40.0
    gate.fol.releaseMs = 200 * 15.0; gate.fol.upR()
    e.toneLo.g = -3.75 * 0.15; e.toneLo.update(); e.toneHi.g = 3.75 * 0.15; e.toneHi.update()
    e.shaper.setT(50 * 0.01 * -10.800000190734863); e.shaper.setS(0.0)
    e.sideF = 160.0; e.side.c = design(4, 160.0, 0.5, 0.0, fs)
    e.eqAmount = 0.7; e.updateColourEq()
    for b in (e.low, e.high): b.f = 4000.0; b.update()
    e.gentle = True; e.duck.setThreshold(45 / 100 * -48); e.duckOn = True; e.updateDuckerRelease()
    e.sideGain = 10 ** (30 / 100 * 4 / 20)
    wtarget = 10 ** (2 * 1.0 / 20)                                   # dry/wet 50 %
    modDepth = 50.0
    e.rev.setTempo(400.0)
    trim = 10 ** 0.12
    rng = Lcg(); N = 12288
    L = [0.0] * N; R = [0.0] * N
    for i in range(N):
        L[i] = rng.next() * (1.0 if i < 3000 else 0.02)
        R[i] = rng.next() * (0.7 if i < 3000 else 0.01)
    out = []
    for i in range(N):
        if i == 12 * 512: e.reverse = True
        if i == 16 * 512: e.startSync = False; times(False, 40.0)
        if i == 20 * 512: modDepth = 10.0
        m = modSm.next(modDepth); e.core1.setModDepth(m); e.core2.setModDepth(m)
        l, r = e.proc(L[i], R[i])
        q = qm.next(qtarget); l = q * l * trim; r = q * r * trim
        l, r = gate.proc(l, r)
        w = wm.next(wtarget); out.append((w * l, w * r))
    return out

if __name__ == '__main__':
    out = engineRun()
    for i in (1, 2999, 3500, 4500, 5500, 6500, 6999):
        print('engine', i, repr(out[i][0]), repr(out[i][1]))
    out = chainRun()
    for i in (2048, 4096, 6144, 8192, 10240, 12287):
        print('chain', i, repr(out[i][0]), repr(out[i][1]))
