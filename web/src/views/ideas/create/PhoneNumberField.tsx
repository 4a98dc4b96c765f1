import { COUNTRY_CODES } from './ideaForm';
import { FIELD, HINT, LABEL } from './formStyles';

export interface PhoneNumberFieldProps {
  countryCode: string;
  number: string;
  onCountryCodeChange: (code: string) => void;
  onNumberChange: (number: string) => void;
}

/** The optional phone number with its country code, kept apart until the idea is stored. */
export function PhoneNumberField({ countryCode, number, onCountryCodeChange, onNumberChange }: PhoneNumberFieldProps) {
  // A loaded number may carry a code the list does not offer; it stays selectable.
  const offered = COUNTRY_CODES.some((entry) => entry.code === countryCode);
  return (
    <div>
      <label htmlFor="create-idea-phone" className={LABEL}>
        Phone Number (Optional)
      </label>
      <div className="flex gap-2">
        <select
          aria-label="Country code"
          className={`${FIELD} w-36 shrink-0`}
          value={countryCode}
          onChange={(event) => onCountryCodeChange(event.target.value)}
        >
          {!offered && <option value={countryCode}>{countryCode}</option>}
          {COUNTRY_CODES.map((entry) => (
            <option key={entry.code} value={entry.code}>
              {`${entry.code} (${entry.country})`}
            </option>
          ))}
        </select>
        <input id="create-idea-phone" type="tel" className={`${FIELD} min-w-0 flex-1`} value={number} onChange={(event) => onNumberChange(event.target.value)} />
      </div>
      {number !== '' && <p className={HINT}>{`Full number: ${countryCode} ${number}`}</p>}
    </div>
  );
}
