# The hearth, tapped: a soft whoosh of the flames with a few small crackles.
noise w.wav 0.9 brownnoise 0.08 0.5
shape w2.wav w.wav lowpass 900 vol 0.9
noise k.wav 0.03 whitenoise 0.002 0.02
shape k1.wav k.wav highpass 2500
at k2.wav k1.wav 0.18
at k3.wav k1.wav 0.41
at k4.wav k1.wav 0.63
mixdown m.wav w2.wav k2.wav k3.wav k4.wav
finish m.wav -14
