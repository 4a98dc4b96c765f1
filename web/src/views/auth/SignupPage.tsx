import { useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router-dom';
import { useAuth } from '../../core/auth/AuthContext';
import { errorCode } from '../../core/errorDetail';
import { reportError } from '../../core/errorReporting';
import { usePreloadWhenIdle } from '../../core/usePreloadWhenIdle';
import { DashboardPage } from '../routes/lazyViews';
import { CARD_CLASS, INPUT_CLASS, LINK_CLASS, PRIMARY_BUTTON_CLASS } from './formStyles';
import { signupErrorMessage } from './signInMessages';
import { signupFormError } from './signupValidation';

interface SignupFailure {
  message: string;
  /** The address is taken: offer the sign-in view instead. */
  offerSignIn: boolean;
}

const FIELDS = [
  { name: 'displayName', type: 'text', label: 'Display name', placeholder: 'Your Name', autoComplete: 'name' },
  { name: 'email', type: 'email', label: 'Email address', placeholder: 'Email address', autoComplete: 'email' },
  {
    name: 'password',
    type: 'password',
    label: 'Password',
    placeholder: 'Password (min. 6 characters)',
    autoComplete: 'new-password',
  },
  {
    name: 'confirmPassword',
    type: 'password',
    label: 'Confirm password',
    placeholder: 'Confirm Password',
    autoComplete: 'new-password',
  },
] as const;

type FieldName = (typeof FIELDS)[number]['name'];

export default function SignupPage() {
  const { signup } = useAuth();
  const navigate = useNavigate();
  // Signing in leads to the dashboard: its code is fetched while the form is filled in.
  usePreloadWhenIdle(DashboardPage);
  const [values, setValues] = useState<Record<FieldName, string>>({
    displayName: '',
    email: '',
    password: '',
    confirmPassword: '',
  });
  const [failure, setFailure] = useState<SignupFailure | null>(null);
  const [busy, setBusy] = useState(false);

  const handleSubmit = async (event: FormEvent) => {
    event.preventDefault();
    setFailure(null);
    const invalid = signupFormError(values.displayName, values.password, values.confirmPassword);
    if (invalid !== null) {
      setFailure({ message: invalid, offerSignIn: false });
      return;
    }
    setBusy(true);
    try {
      // The name is stored as typed; the guard then leads the new account to the role choice.
      await signup(values.email, values.password, values.displayName);
      navigate('/');
    } catch (error) {
      reportError(error, { component: 'SignUpPage', function: 'handleSubmit' });
      setFailure({
        message: signupErrorMessage(error),
        offerSignIn: errorCode(error) === 'auth/email-already-in-use',
      });
    } finally {
      setBusy(false);
    }
  };

  return (
    <div className="flex min-h-[calc(100vh-10rem)] items-center justify-center px-4 py-4 tall:py-10">
      <div className={`w-full max-w-md p-6 tall:p-8 tall:sm:p-10 ${CARD_CLASS}`}>
        <h1 className="text-3xl font-bold text-gray-900 dark:text-white">
          Join <span className="text-cyan-500">Quillmere</span>
        </h1>
        <p className="mt-2 text-gray-600 dark:text-gray-300">Create an account to begin your journey</p>

        <form onSubmit={(event) => void handleSubmit(event)} className="mt-8 space-y-4">
          {FIELDS.map((field) => (
            <div key={field.name}>
              <label htmlFor={`signup-${field.name}`} className="sr-only">
                {field.label}
              </label>
              <input
                id={`signup-${field.name}`}
                type={field.type}
                required
                autoComplete={field.autoComplete}
                placeholder={field.placeholder}
                value={values[field.name]}
                onChange={(event) => setValues((current) => ({ ...current, [field.name]: event.target.value }))}
                className={INPUT_CLASS}
              />
            </div>
          ))}

          {failure !== null && (
            <p role="alert" className="text-center text-sm text-red-600 dark:text-red-400">
              {failure.message}
              {failure.offerSignIn && (
                <>
                  {' '}
                  <Link to="/login" className={LINK_CLASS}>
                    Sign in instead.
                  </Link>
                </>
              )}
            </p>
          )}

          <button type="submit" disabled={busy} className={PRIMARY_BUTTON_CLASS}>
            {busy ? 'Creating Account...' : 'Sign Up'}
          </button>
        </form>

        <p className="mt-8 text-center text-sm text-gray-600 dark:text-gray-300">
          Already have an account?{' '}
          <Link to="/login" className={LINK_CLASS}>
            Sign in
          </Link>
        </p>
      </div>
    </div>
  );
}
