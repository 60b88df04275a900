# Under water: a deep, slow swell with small bubbles rising now and then (an 8 s loop).
noise b.wav 8 brownnoise 0.6 0.6
shape b2.wav b.wav lowpass 300 tremolo 0.15 45
tone p.wav 0.08 500-900 sine 0.05
at p1.wav p.wav 1.1
at p2.wav p.wav 1.3
at p3.wav p.wav 4.6
at p4.wav p.wav 6.8
mixdown m.wav b2.wav p1.wav p2.wav p3.wav p4.wav
finish m.wav -18
