# A camera shutter: two small clicks (the leaf opening and closing) with a breath of noise.
noise k1.wav 0.012 whitenoise 0.001 0.010
noise k2.wav 0.018 whitenoise 0.001 0.016
shape k1f.wav k1.wav highpass 2000
shape k2f.wav k2.wav highpass 1500
noise air.wav 0.09 pinknoise 0.01 0.07
shape airf.wav air.wav bandpass 3000 1q vol 0.4
silence gap.wav 0.07
join clicks.wav k1f.wav gap.wav k2f.wav
mixdown s.wav clicks.wav airf.wav
finish s.wav
