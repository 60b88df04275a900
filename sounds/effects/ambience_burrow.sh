# The burrow's ambience: a warm, low room tone with a slow breath of air (an 8 s loop).
noise b.wav 8 brownnoise 0.6 0.6
shape b2.wav b.wav lowpass 400 tremolo 0.2 35
finish b2.wav -18
