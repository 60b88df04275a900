# The snowy clearing's ambience: a soft, airy winter wind rising and falling (an 8 s loop).
noise b.wav 8 pinknoise 0.8 0.8
shape b2.wav b.wav bandpass 700 500 tremolo 0.18 60
finish b2.wav -18
